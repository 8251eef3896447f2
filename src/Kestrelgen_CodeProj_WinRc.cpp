// Kestrelgen_CodeProj_WinRc.cpp: the Windows resource script NAME.rc (CR LF
// line ends): the version information and, with the icon switch, the
// program icon NAME.ico.
#include "Kestrelgen.h"

namespace {

// A double quote inside a quoted resource-script string is written twice.
std::string RCSTRING(const std::string &text) {
  std::string r;
  for (char c : text) {
    // The extra quote goes in ahead of the original, so a "b" c becomes a ""b"" c.
    if (c == '"') r += '"';
    r += c;
  }
  return r;
}

} // namespace

void WINRCCODE(const XMLDATA &project) {
  const std::string fname = project.NAME + ".rc";
  if (FILEEXISTS(fname)) return;
  const char *eol = "\r\n";
  const std::string n = RCSTRING(project.NAME), v = RCSTRING(project.VERS),
                    a = RCSTRING(project.AUTH);
  // Adds only the outer quotes, so text must have passed through RCSTRING already. The script
  // receives a backslash and a 0 as the closing null: value("ProductVersion", "1.2") ends in
  // "1.2\0".
  auto value = [&](const char *key, const std::string &text) {
    PROJLINE(std::string("      VALUE \"") + key + "\", \"" + text + "\\0\"", eol);
  };
  CODEBUF.clear();
  PROJLINE("#define IDR_VERSION 1", eol);
  PROJLINE("#define IDI_PROGICON 100", eol);
  PROJLINE("", eol);
  PROJLINE("IDR_VERSION VERSIONINFO", eol);
  PROJLINE("FILEVERSION 1,0,0,0", eol);
  PROJLINE("PRODUCTVERSION 1,0,0,0", eol);
  PROJLINE("FILEOS 0x00000004", eol);
  PROJLINE("FILETYPE 0x00000001", eol);
  PROJLINE("BEGIN", eol);
  PROJLINE("  BLOCK \"StringFileInfo\"", eol);
  PROJLINE("  BEGIN", eol);
  // The block name joins the two hex numbers of the Translation line below, 0x0409 and 0x04E4.
  // Change both together, because Windows programs find the strings through that pair.
  PROJLINE("    BLOCK \"040904E4\"", eol);
  PROJLINE("    BEGIN", eol);
  value("FileVersion", v);
  value("ProductVersion", v);
  value("CompanyName", a);
  value("FileDescription", n);
  value("InternalName", n);
  value("LegalCopyright", "Copyright (c) " + RCSTRING(project.YEAR) + " " + a);
  value("OriginalFilename", n + ".exe");
  value("ProductName", n);
  PROJLINE("    END", eol);
  PROJLINE("  END", eol);
  PROJLINE("  BLOCK \"VarFileInfo\"", eol);
  PROJLINE("  BEGIN", eol);
  PROJLINE("    VALUE \"Translation\", 0x0409, 0x04E4", eol);
  PROJLINE("  END", eol);
  PROJLINE("END", eol);
  // Without the RC switch the script must not name the icon, since the resource compiler opens
  // each file named there and fails when it is missing.
  if (APP.UIFLAGS & RC) {
    PROJLINE("", eol);
    PROJLINE("IDI_PROGICON ICON DISCARDABLE \"" + project.NAME + ".ico\"", eol);
  }
  WRITE_CODE(fname, /*keep=*/true);
}
