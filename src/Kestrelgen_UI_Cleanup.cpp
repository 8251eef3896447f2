// Kestrelgen_UI_Cleanup.cpp: the clean-up run AUSMISTEN: lists the deprecated
// callback files of the project and deletes them as the user decides, or,
// without confirmation, all of them without a question. Every question names
// the files and defaults to keeping them.
#include "Kestrelgen.h"

void USERINT::AUSMISTEN(int32_t noconfirm) {
  RAUSCLR(T("Clean up") + "\n\n");
  RAUS(T("Marking") + ": ");
  std::vector<std::string> files;
  const int32_t n = PROJECT.CLEARHANDLER(1, &files);
  const int32_t single = noconfirm ? 3 : 2;

  if (n == 0) {
    // Nothing to clean up is nothing wrong: the count in the normal colour.
    RAUS(T("there are") + " ");
    RAUS("0");
    RAUS(" " + T("files deprecated") + "!");
    return;
  }
  if (n == 1) {
    RAUS(T("there is") + " ");
    RAUSROT("1");
    RAUS(" " + T("file deprecated") + ":\n");
    PROJECT.CLEARHANDLER(single);
    return;
  }
  RAUS(T("there are") + " ");
  RAUSROT(std::to_string(n));
  RAUS(" " + T("files deprecated") + "!");
  if (noconfirm) {
    // Deleting without confirmation asks nothing at all.
    RAUS(" >> " + T("Delete all") + "\n");
    PROJECT.CLEARHANDLER(3);
    return;
  }
  std::string detail = T("Deprecated callback files") + ":";
  for (const std::string &f : files) detail += "\n" + FILENAME2UTF8(f);
  const int32_t a = ANTWORT(T("To do"), T("Delete _All"), T("Delete _Single"), T("_No deleting"), 3, detail);
  if (a == 1) {
    RAUS(" >> " + T("Delete all") + "\n");
    PROJECT.CLEARHANDLER(3);
  } else if (a == 2) {
    RAUS(" >> " + T("Delete single") + "\n");
    PROJECT.CLEARHANDLER(single);
  } else {
    RAUS(" >> " + T("No deleting") + "\n");
  }
}
