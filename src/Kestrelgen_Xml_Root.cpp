// Kestrelgen_Xml_Root.cpp: whether a well-formed XML file is a Glade design
// Kestrelgen can sketch: its root element must be <interface> (GtkBuilder)
// or <glade-interface> (libglade), and a GtkBuilder file must not require
// GTK 4 or later, for which FreeBASIC has no binding, nor, requiring
// nothing, hold what only GTK 4 writes. Other files are named
// by what they most likely are.
#include "Kestrelgen.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool HASCHILD(const XMLSCAN &scan, const char *name) {
  return std::find(scan.ROOTCHILDREN.begin(), scan.ROOTCHILDREN.end(), name) !=
         scan.ROOTCHILDREN.end();
}

// The major number of a version text ("4.0" gives 4), 0 when none.
long MAJOR(const std::string &version) { return std::strtol(version.c_str(), nullptr, 10); }

} // namespace

std::string NOTGLADE(const XMLSCAN &scan) {
  if (scan.ROOT == "interface" || scan.ROOT == "glade-interface") {
    if (!scan.GTKLIBVERSION.empty() && MAJOR(scan.GTKLIBVERSION) >= 4)
      return T("a GTK 4 design: FreeBASIC has no GTK 4 binding");
    if (scan.REQUIRED && MAJOR(scan.VERSION) >= 4)
      return T("a GTK 4 design: FreeBASIC has no GTK 4 binding");
    // Without a requirement, what only GTK 4 writes tells.
    if (!scan.REQUIRED && !scan.GTK4MARKUP.empty())
      return T("a GTK 4 design: FreeBASIC has no GTK 4 binding") + " (" + T("only GTK 4 writes") +
             " " + scan.GTK4MARKUP + ")";
    return "";
  }
  if (scan.ROOT == "ui") {
    // Both keep their root <ui>: a menu and tool bar description holds
    // menu bars, tool bars and pop-ups, a Qt form holds its widgets.
    const bool uimanager = !HASCHILD(scan, "widget") && !HASCHILD(scan, "class") &&
                           (HASCHILD(scan, "menubar") || HASCHILD(scan, "toolbar") ||
                            HASCHILD(scan, "popup") || HASCHILD(scan, "accelerator"));
    return (uimanager ? T("a GtkUIManager file") : T("a Qt Designer file")) + ", " +
           T("not a Glade design");
  }
  return T("a file whose root element is") + " <" + SHOWNAME(scan.ROOT) + ">, " +
         T("not a Glade design");
}
