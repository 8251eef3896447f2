// Kestrelgen_Signals.h: the signal catalogues SIGDATA read from the signal
// definition files, the choice of a definition for a signal and a class
// (FIND), and the callback text built from it (GENHANDLER, GENPARLIST).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "Kestrelgen_RepData.h"

class USERINT;

// One class or interface of the class file beside a definition file: its
// parent ("" for none) and the interfaces it implements (for an interface:
// the types it requires).
struct SIGCLASS {
  std::string PARENT;
  std::vector<std::string> IFACES;
};

// The definitions of a file (name, return type TAB parameter list) and its
// class file as read, before they enter a catalogue; READ is false when the
// definitions could not be read.
struct SIGFILE {
  bool READ = false;
  std::vector<std::pair<std::string, std::string>> DEFS;
  std::map<std::string, SIGCLASS> CLASSES;
};

// A definition file held in memory, and how far it has been read.
struct SIGTEXT {
  const char *AT, *END;
};

class SIGDATA : public REPDATA {
public:
  // The class hierarchy of the GTK version, read from the class file whose
  // name is the definition file's with "Signals" replaced by "Classes"
  // (Signals2.def -> Classes2.def); empty when there is none.
  std::map<std::string, SIGCLASS> CLASSES;
  // The lineages worked out so far (emptied whenever CLASSES is read).
  mutable std::unordered_map<std::string, std::vector<std::string>> LINEAGES;

  SIGDATA() = default;
  SIGDATA(USERINT &owner, const std::string &filename);
  // The same from definitions read before (READDEFS touches nothing but the
  // file, so it can run on a thread of its own).
  SIGDATA(USERINT &owner, const std::string &filename, SIGFILE defs);
  static SIGFILE READDEFS(const std::string &filename);

  // The readers of one definition's parts, each going on where the one
  // before stopped.
  static std::string READNAME(SIGTEXT &file);
  static std::string READTYP(SIGTEXT &file);
  static std::string READPAR(SIGTEXT &file);
  static void CHECKMINUS(std::string &text);

  // The definition reference (4 bytes) for a signal emitted by a class.
  std::string FIND(const std::string &cls, std::string signal) const;

  // The class file's name for a definition file ("" when the name holds no
  // "Signals"), and its readers (true when the file could be read): into
  // this catalogue, or into classes.
  static std::string CLASSFILE(const std::string &filename);
  bool READCLASSES(const std::string &filename);
  static bool READCLASSFILE(const std::string &filename,
                            std::map<std::string, SIGCLASS> &classes);
  // The class, its ancestors from the parent up, then the interfaces of all
  // of them (with the interfaces' prerequisites), each once.
  // Each class's lineage is worked out once: a catalogue never changes after
  // it has been read.
  const std::vector<std::string> &LINEAGE(const std::string &cls) const;
  // The definition text at a 1-based position ("" when out of range).
  std::string DEFINITION(int32_t pos) const;

  // Whether the catalogue knows a signal (a detail after "::" left out) for
  // a class: defined for the class, an ancestor or an interface; not
  // defined for any of them; the class is not in the hierarchy; or nothing
  // can be said, since the catalogue has no hierarchy.
  enum class SIGNALSTATE { DEFINED, UNDEFINED, UNKNOWNCLASS, UNCHECKED };
  SIGNALSTATE CHECKSIGNAL(const std::string &cls, std::string signal) const;
};

// The class word of a definition text: the first word of its first
// parameter's type ("GtkButton" for TAB "GtkButton PTR" TAB "button" ...).
std::string SIGCLASSWORD(const std::string &definition);

// FIND on the active catalogue of ui; the reference 0 when there is none.
std::string FINDSIGNAL(const USERINT &ui, const std::string &cls,
                       const std::string &signal);
std::string GENHANDLER(const USERINT &ui, const std::string &name);
// The callback text for a definition reference of the active catalogue
// (GENHANDLER gives it the reference the handler list holds).
std::string GENCALLBACK(const USERINT &ui, const std::string &name, int32_t ref);
// The lines above the insert-code line of the callback that the design
// connects to its main window's destroy signal: they end the program.
std::string GENMAINQUIT();
// The head of that callback, from SUB or FUNCTION to the end of its line:
// the routine's name between parts that depend on the definition only, so a
// run can work them out once per definition.
struct HEADPARTS {
  bool FUNCTION = false;
  std::string TAIL; // from the parameter list to the line end
};
HEADPARTS GENHEADPARTS(const USERINT &ui, int32_t ref);
std::string GENHEAD(const HEADPARTS &parts, const std::string &routine);
// comments, when given, hold for each parameter but the last the text that
// ends its line (where the prefix breaks it).
std::string GENPARLIST(const std::string &pairs, const std::string &prefix,
                       const std::vector<std::string> *comments = nullptr);
// A reserved word of FreeBASIC (any case), and a parameter name made usable:
// a reserved word gets an underscore appended.
bool FBKEYWORD(const std::string &name);
std::string FBPARNAME(const std::string &name);
// The names of FreeBASIC's GTK binding (any case), of GTK 3 or of GTK 2:
// every type, procedure and macro that gtk/gtk.bi declares; and its types.
bool FBBINDING(const std::string &name, bool gtk3);
bool FBBINDINGTYPE(const std::string &name, bool gtk3);
// The free form of a name the sketch declares: the name itself, or with as
// many underscores appended as it takes to be neither a keyword nor a name
// of the binding nor taken (time -> time__, since the binding has time_).
std::string FBFREENAME(const std::string &name, bool gtk3,
                       const std::function<bool(const std::string &)> &taken = nullptr);
// Whether the active catalogue of ui is the GTK 3 one.
bool ACTIVEGTK3(const USERINT &ui);
// The type of a callback head as the binding can take it: type itself when
// the binding declares its base word; else, for a class or interface of the
// catalogue's hierarchy, its nearest ancestor that the binding declares
// (GObject at the last); for a pointer to another type gpointer; for a value
// gint, or guint for a name ending in Flags or Mask (an enum, flags).
std::string FBHEADTYPE(const SIGDATA *sig, const std::string &type, bool gtk3);
