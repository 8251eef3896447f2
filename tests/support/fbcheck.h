// fbcheck.h: resolves a sketched FreeBASIC program against the names that
// FreeBASIC's own GTK binding declares (the lists of tests/freebasic/), the
// way the compiler would: includes, types, called procedures, declared names,
// string literals, the GTK 3 switch, the main window's show call and the
// loading of the GUI-XML file. There is no compiler on the test machines;
// these lists are the yardstick.
#pragma once

#include <string>
#include <vector>

namespace kt {

// One finding, worded like a compiler error: file (relative to the project
// folder), line, the offending word and which check found it.
struct FbProblem {
  std::string file;
  int line = 0;
  std::string word;
  std::string check; // include, type, call, name, keyword, duplicate, binding,
                     // handler,
                     // string, char, block, gtk3, show, loader, lookup, main
  std::string message;
  std::string str() const; // "kelto/demo_kelto.bas:17: ... 'window' [keyword]"
};

struct FbReport {
  bool gtk3Program = false;  // the main program defines __USE_GTK3__
  bool gtk3Expected = false; // the GUI-XML or the settings ask for GTK 3
  std::vector<std::string> files; // the .bas files read, relative names
  std::vector<FbProblem> problems;
  std::string str() const; // one problem per line, "" when there is none
  // The problems of one check only.
  std::vector<FbProblem> of(const std::string &check) const;
};

// Checks the sketch around the GUI-XML file at guiXml: the main program
// {NAME}.bas beside it and every .bas file of that folder and its
// sub-folders. Settings are taken from Kestrelgen.ini beside the file.
FbReport CheckFreeBasic(const std::string &guiXml);

// The lines of a FreeBASIC source with string literals and comments blanked
// out (same line count): what the compiler reads as code.
std::vector<std::string> FbCodeLines(const std::string &source);

// The ids of a GUI-XML text (every id="..." attribute, entities decoded).
std::vector<std::string> GuiXmlIds(const std::string &xml);

} // namespace kt
