// Kestrelgen_Signals_Check.cpp: does the class of an object have the signal
// that the GUI-XML connects? GtkBuilder refuses a signal its object's type
// does not have ("clickd", or "toggled" on a plain button), so the built
// program would stop at load time. The answer comes from the catalogue: a
// definition of the signal whose class word is the class itself, one of its
// ancestors or one of their interfaces.
#include "Kestrelgen.h"

#include <algorithm>

SIGDATA::SIGNALSTATE SIGDATA::CHECKSIGNAL(const std::string &cls,
                                          std::string signal) const {
  if (CLASSES.empty()) return SIGNALSTATE::UNCHECKED;
  // "notify::label" is the signal "notify" with the detail "label".
  const size_t detail = signal.find("::");
  if (detail != std::string::npos) signal.erase(detail);
  CHECKMINUS(signal);
  if (CLASSES.find(cls) == CLASSES.end()) return SIGNALSTATE::UNKNOWNCLASS;
  // GObject's own signal, which every object has; the GTK manuals that the
  // catalogue is made from do not describe it.
  if (signal == "notify") return SIGNALSTATE::DEFINED;

  const std::vector<std::string> &lineage = LINEAGE(cls);
  const std::string found = PO_(signal, 1);
  for (size_t i = 0; i + 4 <= found.size(); i += 4) {
    const std::string word = SIGCLASSWORD(DEFINITION(GETINT4(found, i)));
    if (std::find(lineage.begin(), lineage.end(), word) != lineage.end())
      return SIGNALSTATE::DEFINED;
  }
  return SIGNALSTATE::UNDEFINED;
}

void XMLDATA::CHECKSIGNALS(const XMLSCAN &scan) {
  SIGNALWARNINGS.clear();
  const SIGDATA *sig = UI ? UI->SIG : nullptr;
  if (!sig) return;
  for (const XMLITEM &it : scan.ITEMS) {
    if (!it.SIGNAL) continue;
    const SIGDATA::SIGNALSTATE state = sig->CHECKSIGNAL(it.CLASS, it.NAME);
    if (state == SIGDATA::SIGNALSTATE::DEFINED || state == SIGDATA::SIGNALSTATE::UNCHECKED)
      continue;
    SIGNALWARNING warning;
    warning.ID = it.ID;
    warning.CLASS = it.CLASS;
    warning.SIGNAL = it.NAME;
    warning.UNKNOWNCLASS = state == SIGDATA::SIGNALSTATE::UNKNOWNCLASS;
    warning.LINE = it.LINE;
    warning.COLUMN = it.COLUMN;
    // A template's own class may add signals to those of its parent; the
    // catalogue does not know that class.
    if (!it.TEMPLATE.empty() && state == SIGDATA::SIGNALSTATE::UNDEFINED) {
      warning.CLASS = it.TEMPLATE;
      warning.UNKNOWNCLASS = true;
    }
    // One line for the same signal of the same object.
    const bool listed =
        std::any_of(SIGNALWARNINGS.begin(), SIGNALWARNINGS.end(), [&](const SIGNALWARNING &s) {
          return s.ID == warning.ID && s.CLASS == warning.CLASS && s.SIGNAL == warning.SIGNAL;
        });
    if (!listed) SIGNALWARNINGS.push_back(warning);
  }
}

// "id Class::signal", or "Class::signal" for an object without an id.
std::string SIGNALPLACE(const std::string &id, const std::string &cls,
                        const std::string &signal) {
  return SHOWNAME((id.empty() ? "" : id + " ") + cls + "::" + signal);
}

void XMLDATA::REPORTSIGNALS(bool blankline) {
  if (SIGNALWARNINGS.empty()) return;
  for (const bool unknownclass : {false, true}) {
    const std::string head =
        unknownclass ? T("Classes the signal catalogue does not know (their signals are not checked)")
                     : T("Signals their object's class does not have (GtkBuilder refuses them)");
    bool shown = false;
    for (const SIGNALWARNING &s : SIGNALWARNINGS) {
      if (s.UNKNOWNCLASS != unknownclass) continue;
      if (!shown) UI->RAUSROT((blankline ? "\n" : "") + head + ":\n");
      shown = true;
      blankline = false;
      // FILE:LINE:COLUMN first, as compilers and GTK's own validator give
      // it, so that an editor or terminal can take the user there.
      UI->RAUS(UI->FILENAME2UTF8(XMLNAME()) + ":" + std::to_string(s.LINE) + ":" +
               std::to_string(s.COLUMN) + ": ");
      UI->RAUSROT(SIGNALPLACE(s.ID, s.CLASS, s.SIGNAL) + "\n");
    }
  }
  UI->RAUS("\n");
}
