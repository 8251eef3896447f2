// Placeholders of the translation template and the clean-up until they are built.
#include "Kestrelgen.h"

int32_t XMLDATA::CLEARHANDLER(int32_t) { return 0; }
void USERINT::GENI18N() {}
int32_t USERINT::XGET(const std::vector<std::string> &, const std::string &, std::string &) { return 0; }
void USERINT::AUSMISTEN(int32_t) {}
