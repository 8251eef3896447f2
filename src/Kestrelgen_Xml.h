// Kestrelgen_Xml.h: the project model XMLDATA: where the project lies, its
// parameters and options, what the GUI-XML scan found; the load sequence, the
// settings file, the read-back of the main program and the clean-up detection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Kestrelgen_RepData.h"

class USERINT;
struct XMLSCAN;
class FOLDERLIST;
class XMLDATA;

// The handler names that the other designs of a project's folder use: the
// handlers their GUI-XML files name (*.ui, *.glade beside the project's own)
// and the files their declarations modules (*_kelto.bas, flat or in the
// kelto folder) include, without ".bas". Read at the first question, once.
class OTHERDESIGNS {
public:
  explicit OTHERDESIGNS(const XMLDATA &project);
  bool USES(const std::string &handler);

private:
  void ADDHANDLER(const std::string &handler);
  const XMLDATA &P;
  bool READ = false;
  std::unordered_set<std::string> NAMES; // handlers as spelt, included files
  std::unordered_set<std::string> BASES; // their procedures' names before any suffix
};

// Bits of XMLDATA::FLAGS.
enum : uint32_t {
  MAIN_FOUND = 1u << 0,
  XML_VALID = 1u << 1,
  KELTO_FOLDER = 1u << 2,
  I18N = 1u << 3,
  GUI_IN_CODE = 1u << 4,
};

// The format of the GUI-XML file, from its root element (or its extension
// when the root is neither <interface> nor <glade-interface>).
enum class XMLFORMAT { BUILDER, LIBGLADE };

// A signal of the GUI-XML that the active catalogue does not vouch for: the
// object's id and class and the signal as the file has them; either the
// class is not in the catalogue's hierarchy or the signal is not defined
// for it.
struct SIGNALWARNING {
  std::string ID, CLASS, SIGNAL;
  bool UNKNOWNCLASS = false;
  int32_t LINE = 0, COLUMN = 0; // of the <signal> element (its first one)
};

// A procedure head of FreeBASIC source, as the drift check compares it: its
// kind, its parameter types and its result type, each in upper case with
// single blanks and POINTER written PTR ("BYREF " before the type of a
// parameter passed by reference); parameter names do not count.
struct PROCHEAD {
  bool FOUND = false;
  bool FUNCTION = false;
  std::vector<std::string> TYPES;
  std::string RESULT; // "" for a SUB
  std::string TEXT;   // the head on one line, as written
};
// The head of the SUB or FUNCTION named routine (any case) in source: from
// its SUB or FUNCTION word to the end of the statement (continuation lines,
// comments and blanks as a user may have written them).
PROCHEAD READHEAD(const std::string &source, const std::string &routine);
// Same kind, same parameter types in the same number, same result type.
bool SAMEHEAD(const PROCHEAD &a, const PROCHEAD &b);

// Where a callback serves a signal: the object's id and class, the signal.
struct SIGNALUSE {
  std::string ID, CLASS, SIGNAL;
  std::string HEAD; // the callback head written for it, on one line
};
// An existing callback file whose head differs from the one the catalogue
// gives now for the signal it serves (its first in the GUI-XML).
struct DRIFTITEM {
  std::string HANDLER; // the callback name; the file is HANDLER.bas
  SIGNALUSE NOW;       // the signal and the head written now
  std::string OLDHEAD; // the file's head on one line; "" when none was found
  bool UNREADABLE = false;
};
// A callback name connected to signals whose heads differ: one use per
// head, the first one's (which the callback file gets) first.
struct HEADCONFLICT {
  std::string HANDLER;
  std::vector<SIGNALUSE> USES;
};

class XMLDATA {
public:
  USERINT *UI = nullptr;
  std::string PATH;
  std::string NAME;
  std::string EXT;
  std::string LINUXPATH;
  std::string WINPATH;
  std::string AUTH;
  std::string MAIL;
  std::string WEBS;
  std::string DESC;
  std::string VERS;
  std::string TYPENAME;
  std::string GTKVERSION;
  std::string LICE;
  std::string YEAR;
  std::string MAINWINDOW; // "-" replaced by "_"
  std::string WIDGETS;    // count (4 bytes), 0x01, then id 0x01 per id
  uint32_t FLAGS = 0;
  std::unique_ptr<REPDATA> HANDLERS;
  std::string CHARCLASS;

  // Beside the fields above: the format of the scanned file, and the ids as
  // the GUI-XML spells them (same layout and order as MAINWINDOW/WIDGETS),
  // which the generated program uses to look the objects up.
  XMLFORMAT FORMAT = XMLFORMAT::BUILDER;
  // The GUI-XML file name as given, without its folder: NAME followed by the
  // extension in its own case (EXT is lower case), so that MAIN.UI is read.
  std::string XMLFILE;
  // The GUI-XML file's own name: XMLFILE while NAME and EXT still name it,
  // otherwise NAME + EXT. Read by the scan and the GUI module, and loaded by
  // the generated program.
  std::string XMLNAME() const;
  std::string MAINWINDOWID;
  std::string WIDGETIDS;
  // The GUI-XML's gtk+ requirement ("" when it states none): its own, or
  // "3.0" for a GtkBuilder file without one that uses a class or markup only
  // GTK 3 can build; REQUIRESCLASS names that class or element ("" for the
  // file's own line).
  std::string REQUIRES;
  std::string REQUIRESCLASS;
  // The first class of the design that only GTK 2 has and the first that
  // only GTK 3 can build, when the design uses both ("" otherwise).
  std::string MIXED2, MIXED3;
  // The classes of a GtkBuilder design that GTK registers in neither
  // version (an application's own widgets, another library's), in file order.
  std::vector<std::string> UNKNOWNCLASSES;
  // The class of the main window ("" for none), and whether the design
  // connects a handler to its "destroy" signal itself.
  std::string MAINCLASS;
  bool MAINDESTROY = false;
  // Why the main window was chosen (translated, for the report), and the
  // callbacks the design connects to its "destroy" signal: their new files
  // end the program (gtk_main_quit), as closing the main window should.
  std::string MAINWHY;
  std::unordered_set<std::string> MAINQUITS;
  // Objects of the GUI-XML whose id an earlier object has already: GtkBuilder
  // and libglade stop the load at them. Each with the first one's place.
  struct DUPLICATEID {
    std::string ID;
    int32_t LINE = 0, COLUMN = 0, FIRSTLINE = 0, FIRSTCOLUMN = 0;
  };
  std::vector<DUPLICATEID> DUPLICATEIDS;
  // The FreeBASIC procedure of each handler's callback (its file is that
  // name + ".bas"): the handler's own name where it is a free FreeBASIC
  // name, else one made of it (close -> close_, window-root-quit ->
  // window_root_quit); RENAMED holds the handlers whose name was changed,
  // in file order, and CALLBACKNAMES the procedure names as written.
  std::unordered_map<std::string, std::string> ROUTINEOF;
  std::vector<std::string> RENAMED;
  std::unordered_set<std::string> CALLBACKNAMES;
  std::string ROUTINE(const std::string &handler) const;
  std::string CALLBACKFILE(const std::string &handler) const { return ROUTINE(handler) + ".bas"; }
  // The existing main program connects the signals itself with the loader's
  // own call (OLDCONNECT, as written there): the declarations module then
  // connects them through its table first, which leaves that call nothing.
  bool OLDCONNECT = false;
  std::string OLDCONNECTCALL;
  // The data argument of that call as written there ("0" for libglade's,
  // which takes none): the one kelto_connect is to be given in its place.
  std::string OLDCONNECTDATA() const;
  // Ids of the GUI-XML that name no variable of the generated program (see
  // FBNAME), in file order; and the callback names that get no callback
  // file: those CHECKHANDLERNAME refuses, keywords, and names equal to an
  // earlier one but for case (REFUSEDCLASHES holds the last two kinds, in
  // file order, for the report).
  std::vector<std::string> REFUSEDIDS;
  std::vector<std::string> REFUSEDCLASHES;
  std::unordered_set<std::string> REFUSEDHANDLERS;
  // The routine names of the callbacks that get a file, in lower case: a
  // parameter may not take one.
  std::unordered_set<std::string> ROUTINES;
  // What the scan found about the signals and the existing callback files,
  // for its report: signals the catalogue does not vouch for (file order),
  // callback files whose head has drifted, names used with different heads.
  std::vector<SIGNALWARNING> SIGNALWARNINGS;
  std::vector<DRIFTITEM> DRIFTS;
  std::vector<HEADCONFLICT> CONFLICTS;
  // The callbacks that have no file yet, each with the signal it serves
  // first: the report links a deprecated callback file to the one that
  // takes over its object and signal (a renamed handler).
  std::vector<std::pair<std::string, SIGNALUSE>> NEWCALLBACKS;
  // The same for the callbacks whose file is there already (written by an
  // earlier run): the old file may still hold the user's code.
  std::vector<std::pair<std::string, SIGNALUSE>> HELDCALLBACKS;
  // The report's lines that name the deprecated callback files.
  void REPORTDEPRECATED();

  XMLDATA();
  ~XMLDATA();
  XMLDATA(const XMLDATA &) = delete;
  XMLDATA &operator=(const XMLDATA &) = delete;

  void INIT(const std::string &path, USERINT *ui);
  // The folder of the callback files, with its closing "/": PATH, and its
  // sub-folder kelto when KELTO_FOLDER is set.
  std::string CALLBACKFOLDER() const;

  // Settings file.
  // file: the settings file to read ("" for "Kestrelgen.ini" of the current
  // folder), named so in the report.
  void READINI(int32_t mode, const std::string &file = std::string());
  // The first step of a terminal run's load: the project's settings file,
  // or, for a new project (neither settings file nor main program), the
  // defaults file that a window run takes, when there is one.
  void READPROJECTINI();
  // The layout a new project starts from when no settings say otherwise,
  // in a terminal run and in the window alike: callbacks beside the main
  // program, no translation, the GUI-XML file loaded at run time.
  void BUILTINLAYOUT();
  bool SAVEINI();
  static void FINDSTR(const std::string &text, const std::string &key,
                      std::string &field);
  static void FINDUIN(const std::string &text, const std::string &key,
                      uint32_t &field);

  // A settings file or main program of the load that holds what no text
  // file of a person's holds (a NUL byte, a line longer than MAXTEXTLINE):
  // said in red; the load then stops, and nothing is generated.
  bool REFUSED = false;
  static const size_t MAXTEXTLINE = 65536;
  // The fault of such a text (translated, with its line), empty for none.
  static std::string TEXTFAULT(const std::string &text);
  // The lines of a text: LF, CR LF and CR alone each end a line.
  static std::vector<std::string> ANYLINES(const std::string &text);
  // Where key first stands at the start of a line of text (after LF or CR),
  // npos when nowhere: a key inside another line (a value holding it) does
  // not count.
  static size_t LINESTART(const std::string &text, const std::string &key);

  // Read-back of the main program.
  void READBAS();
  // A red line when the existing main program includes the other GTK major
  // than the project now needs (GTKMISMATCH).
  void REPORTMAINGTK() const;
  static void FINDBAS(const std::string &text, const std::string &key,
                      std::string &field);

  // GTK version.
  static uint32_t GTKVERS(const std::string &text);
  static std::string GTKVERSSTR(const std::string &text, const std::string &sep,
                                int32_t minimum);
  // Make SIG of UI the GTK 2 or GTK 3 catalogue: by the higher of GTKVERSION
  // and the file's gtk+ requirement (when required), GTK 2 with neither.
  void CHOOSECATALOGUE(bool required, const std::string &version);
  // The GTK version the generated program is written for: the higher of
  // GTKVERSION and the GUI-XML's requirement ("" when both are empty); for
  // a libglade file, which is GTK 2 only, "" when that is 3 or later.
  // Includes, catalogue and version check all follow it.
  std::string EFFECTIVEGTK() const;
  // A GTK 3 version that a libglade project asks for and does not get.
  bool GTK3REFUSED() const;

  // GUI-XML scan and report.
  void READXML();
  static std::string FINDVAL(const std::string &line, const std::string &key);
  int32_t USERNAME(const std::string &cls, const std::string &id) const;
  void DATADA(const std::string &label, int32_t count, const std::string &note,
              const std::string &colour);
  void FILEDA(const std::string &name, const std::string &suffix,
              int32_t alwaysnew);

  // The checks of a scan: each signal against its object's class in the
  // active catalogue, and each existing callback file's head against the
  // head the catalogue gives now; and their parts of the report.
  void CHECKSIGNALS(const XMLSCAN &scan);
  void FINDDRIFT(const XMLSCAN &scan, const FOLDERLIST &callbacks);
  void REPORTSIGNALS(bool blankline); // blankline: an empty line first
  void REPORTDRIFT();

  // Callback names.
  void CHECKHANDLERNAME(std::string &text, int32_t mode);
  bool HANDLERREFUSED(const std::string &handler) const {
    return REFUSEDHANDLERS.count(handler) != 0;
  }

  // Deprecated callback files. DEPRECATEDFILE tells whether the file of that
  // name in folder is one: a generated callback file (its second line is the
  // callback file's stamp) that does not begin with NAME, whose handler is
  // not in HANDLERS and that no other design of the project folder uses
  // (OTHERDESIGNS). found, when given, gets the name of each one met.
  // Mode 3 moves only the untouched sketches (UNTOUCHED) to the trash and
  // keeps every other file, each named with the reason; mode 2 asks for
  // each file.
  int32_t CLEARHANDLER(int32_t mode, std::vector<std::string> *found = nullptr);
  bool DEPRECATEDFILE(const std::string &folder, const std::string &file) const;
  // 1 for a deprecated callback file, 0 for another file (or one that is
  // gone since the folder was listed), -1 for one that cannot be read. The count (mode 0) keeps those it could not read, and
  // the folder (with a closing "/") when it cannot be listed. others, when
  // given, is the list of the other designs read for the pass (read at the
  // first file that needs it).
  int32_t CANDIDATE(const std::string &folder, const std::string &file,
                    OTHERDESIGNS *others = nullptr) const;
  // Whether the callback file folder/file is still the sketch the
  // generation run wrote (UNTOUCHEDSKETCH): 1 when it is (or is gone since
  // the listing), 0 when it is not, -1 when it cannot be read.
  int32_t UNTOUCHED(const std::string &folder, const std::string &file) const;
  std::vector<std::string> UNREADABLE;

private:
  void RESETSCAN();
  // existing: callback files there; unwritable: refused callbacks without
  // one, which the generation run will not write either.
  void REPORT(int32_t existing, int32_t unwritable, bool mainfound);
  void REPORTGTK(); // the GTK version line, and the classes of both versions

};

// The FreeBASIC name of a GUI-XML id: every printable ASCII byte that an
// identifier cannot hold becomes "_", a leading digit gets a "_" before it
// and a keyword one after it (error dialog -> error_dialog, 2nd -> _2nd,
// window -> window_). False for an id that cannot be made a name: one with a
// double quote, a control byte or a byte above 0x7F, or one of underscores
// only.
bool FBNAME(const std::string &id, std::string &name);
// The names that a generated program declares itself, in lower case: its
// loader, GUI text, project constants and the declarations module's locals;
// with a type name the record's type and variable; for libglade the
// loader's declarations.
std::unordered_set<std::string> OWNNAMES(XMLFORMAT format, const std::string &type);
// Whether a library a sketched program loads (the C library, GLib, GTK 2
// and 3 and what they load, libglade) defines a symbol of that exact name
// that FreeBASIC's binding does not declare: the table of
// tools/libnames/linux.txt, the same in every build.
bool LIBRARYSYMBOL(const std::string &name);
// A name as FreeBASIC compares names: in lower case.
std::string FBLOWER(const std::string &name);
// A text from the GUI-XML made safe to show on one line: control bytes as
// \xNN.
std::string SHOWNAME(const std::string &text);
// Where a signal is connected, for the report: "id Class::signal" (without
// the id when the object has none), shown as SHOWNAME shows it.
std::string SIGNALPLACE(const std::string &id, const std::string &cls,
                        const std::string &signal);


// What a GUI-XML text holds, read as XML: its format, its first requirement
// for gtk+ and, in document order, its objects and signals.
struct XMLITEM {
  bool SIGNAL = false;  // a signal, else an object
  std::string CLASS;    // object: its class; signal: the enclosing object's
  std::string ID;       // object: its id (as written; "" for a template);
                        // signal: the enclosing object's
  std::string NAME;     // signal: the signal name
  std::string HANDLER;  // signal: the handler name
  std::string TEMPLATE; // a template's own class (CLASS is its parent), or
                        // for a signal its enclosing object's; "" for none
  // Where the element's start tag ends in the text, as the markup parser and
  // GtkBuilder's messages count: line from 1, character in the line.
  int32_t LINE = 0, COLUMN = 0;
  bool TOPLEVEL = false; // object: a child of the root element
  bool VISIBLE = false;  // object: its own "visible" property is true
  bool TITLED = false;   // object: it has a non-empty "title" property
  int32_t DESCENDANTS = 0; // object: the objects inside it
};
struct XMLSCAN {
  XMLFORMAT FORMAT = XMLFORMAT::BUILDER;
  bool REQUIRED = false;   // a <requires lib="gtk+"> element was met
  std::string VERSION;     // its version attribute
  std::vector<XMLITEM> ITEMS;
  // The root element, the names of its children (each once, in file order)
  // and the version of a <requires lib="gtk"> element (GTK 4 and later name
  // their library so), for the test whether the file is a Glade design.
  std::string ROOT;
  std::vector<std::string> ROOTCHILDREN;
  std::string GTKLIBVERSION;
  // The first element that only GTK 3's GtkBuilder reads ("<menu>", a menu
  // model at the top; "<style>", an object's style classes), "" for none.
  std::string GTK3MARKUP;
  // The first construct that only GTK 4's GtkBuilder reads (an object inline
  // in a property, <layout>, <binding>, <lookup>, <closure>), "" for none.
  std::string GTK4MARKUP;
};
// Why the scanned file is no design for Kestrelgen ("" when it is one): a
// root element other than <interface> or <glade-interface> (a Qt Designer
// file, a GtkUIManager file ...), or a GTK 4 design.
std::string NOTGLADE(const XMLSCAN &scan);
// Read text (a GUI-XML file named by ext) with GLib's markup parser. False
// with the parser's message (with line number) in error when it is not
// well-formed.
bool SCANXML(const std::string &text, const std::string &ext, XMLSCAN &scan,
             std::string &error);

// What a design asks of the program it is sketched into.
// The main window: among the top-level objects with an id whose class is
// GtkWindow or derives from it (by the class files of either catalogue), the
// one a person would call main (see Kestrelgen_Xml_Design.cpp for the order
// of the tests). The index of its item in scan.ITEMS, or -1 when the design
// has no window; why, when given, gets the reason (translated).
int32_t CHOOSEMAINWINDOW(const XMLSCAN &scan, const USERINT &ui, std::string *why = nullptr);
// The FreeBASIC name of a handler's callback: every byte that a name cannot
// hold becomes "_" (a name without letter or digit gets "on" before it, one
// starting with a digit a "_"), at most 64 characters; then, while taken says
// the name is not free, "_" and then "_2", "_3" ... are appended.
std::string CALLBACKROUTINE(const std::string &handler,
                            const std::function<bool(const std::string &)> &taken);
// The callback name of a handler outside a scanned design: CALLBACKROUTINE
// with the keywords and the binding's names (of both GTK versions) taken.
std::string PLAINROUTINE(const std::string &handler);
// Whether name is base stepped aside from a taken name, as CALLBACKROUTINE
// does it: base and "_", or "_" and a number of 2 on.
bool STEPPEDASIDE(const std::string &name, const std::string &base);
// The (handler, callback) pairs of the table of a declarations module an
// earlier run wrote, for the handlers spelt as one plain literal.
std::vector<std::pair<std::string, std::string>> EARLIERROUTINES(const std::string &text);
// A text as a FreeBASIC string expression that gives exactly its bytes:
// literals of printable ASCII (at most 60 bytes each) and CHR() for the
// double quote and every other byte, joined by " & ", a line continuation
// after every few pieces (prefix begins each continued line).
std::string FBSTRING(const std::string &text, const std::string &prefix);
// The classes GTK 2 registers as abstract and GTK 3 as concrete: an object of
// one of them cannot be built by GTK 2.
bool ABSTRACTINGTK2(const std::string &cls);
// The first class of the design that only GTK 3 can build (one only its class
// file has, or one of ABSTRACTINGTK2; else an element only GTK 3 reads, as
// XMLSCAN::GTK3MARKUP names it), and the first that only GTK 2 has; "" for
// none.
struct GTKCLASSES {
  std::string GTK3, GTK2;
  // The classes that neither class file has (each once, in file order):
  // GtkBuilder stops at them unless the program registers them itself.
  std::vector<std::string> UNKNOWN;
};
GTKCLASSES VERSIONCLASSES(const XMLSCAN &scan, const USERINT &ui);

// Packed id lists of WIDGETS / WIDGETIDS: count and iteration.
int32_t IDCOUNT(const std::string &packed);
void IDAPPEND(std::string &packed, const std::string &id);
template <class F> void IDFOREACH(const std::string &packed, F f) {
  size_t p = 5;
  while (p < packed.size()) {
    size_t e = packed.find('\x01', p);
    if (e == std::string::npos) e = packed.size();
    f(packed.substr(p, e - p));
    p = e + 1;
  }
}
