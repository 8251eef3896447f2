// Kestrelgen_Xml_Model.cpp: construction of the project model, its character
// classes and the packed id lists.
#include "Kestrelgen.h"

// Sorts bytes for the name checks: 1 for letters and underscore, 2 for digits, which
// CHECKHANDLERNAME refuses at the start of a name, 3 for the rest.
static std::string MAKECHARCLASS() {
  std::string c(256, '\x03');
  for (int b = 'A'; b <= 'Z'; ++b) c[b] = '\x01';
  for (int b = 'a'; b <= 'z'; ++b) c[b] = '\x01';
  c['_'] = '\x01';
  for (int b = '0'; b <= '9'; ++b) c[b] = '\x02';
  c[1] = '\x00';
  return c;
}

XMLDATA::XMLDATA()
    : WIDGETS(INT4(0) + '\x01'), HANDLERS(std::make_unique<REPDATA>()),
      CHARCLASS(MAKECHARCLASS()), WIDGETIDS(INT4(0) + '\x01') {}

XMLDATA::~XMLDATA() = default;

int32_t IDCOUNT(const std::string &packed) { return GETINT4(packed, 0); }

void IDAPPEND(std::string &packed, const std::string &id) {
  // The list is a four-byte count, a \x01, then each id closed by \x01; anything shorter than five
  // bytes restarts as empty.
  if (packed.size() < 5) packed = INT4(0) + '\x01';
  packed.replace(0, 4, INT4(IDCOUNT(packed) + 1));
  packed += id;
  packed += '\x01';
}
