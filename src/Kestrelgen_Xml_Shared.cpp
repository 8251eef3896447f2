// Kestrelgen_Xml_Shared.cpp: the callback files that other designs of the
// project folder use: the handlers their GUI-XML files name and the files
// their declarations modules include, flat or in the kelto folder. The
// clean-up of one design never takes a file another one uses.
#include "Kestrelgen.h"

#include <cctype>

namespace {

std::string LOWER(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool HASEXT(const std::string &file, const std::string &ext) {
  return file.size() > ext.size() && LOWER(file.substr(file.size() - ext.size())) == ext;
}

// The value of every handler="..." of a text that the markup parser does not
// take: a damaged design still keeps its files.
void HANDLERATTRIBUTES(const std::string &text, std::unordered_set<std::string> &names) {
  const std::string key = "handler=";
  for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + 1)) {
    const size_t q = p + key.size();
    if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) continue;
    const size_t e = text.find(text[q], q + 1);
    if (e == std::string::npos) break;
    names.insert(text.substr(q + 1, e - q - 1));
  }
}

// The files a declarations module includes, each by its name without a
// folder and without ".bas".
void INCLUDES(const std::string &text, std::unordered_set<std::string> &names) {
  for (const std::string &line : XMLDATA::ANYLINES(text)) {
    size_t p = line.find_first_not_of(" \t");
    if (p == std::string::npos || line[p] != '#' || LOWER(line.substr(p, 8)) != "#include") continue;
    const size_t q = line.find('"', p + 8);
    if (q == std::string::npos) continue;
    const size_t e = line.find('"', q + 1);
    if (e == std::string::npos) continue;
    std::string file = line.substr(q + 1, e - q - 1);
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    if (HASEXT(file, ".bas")) file.resize(file.size() - 4);
    names.insert(file);
  }
}

} // namespace

OTHERDESIGNS::OTHERDESIGNS(const XMLDATA &project) : P(project) {}

void OTHERDESIGNS::ADDHANDLER(const std::string &handler) {
  // The file of its callback is named after the callback's procedure, or,
  // by an earlier version, after the handler as it is spelt. The procedure
  // is the handler's name made a FreeBASIC name, with "_" or "_2", "_3" ...
  // after it where that was taken: by what, depends on the other design
  // (its objects, its project's name, a handler that differs only in case),
  // so every such name is the other design's.
  NAMES.insert(handler);
  if (!handler.empty()) BASES.insert(CALLBACKROUTINE(handler, [](const std::string &) { return false; }));
}

bool OTHERDESIGNS::USES(const std::string &handler) {
  if (!READ) {
    READ = true;
    const std::string folder = P.PATH.empty() ? "." : P.PATH;
    const std::string own = P.XMLNAME();
    // The GUI-XML files beside this one (any case of the extension).
    for (const std::string &file : LISTFILES(folder, "*", false)) {
      const bool glade = HASEXT(file, ".glade");
      if (file == own || !(glade || HASEXT(file, ".ui") || HASEXT(file, ".gtkbuilder"))) continue;
      std::string text, error;
      if (!READFILE(folder + "/" + file, text)) continue;
      XMLSCAN scan;
      if (SCANXML(text, glade ? ".glade" : ".ui", scan, error)) {
        for (const XMLITEM &item : scan.ITEMS)
          if (item.SIGNAL) ADDHANDLER(item.HANDLER);
      } else {
        std::unordered_set<std::string> handlers;
        HANDLERATTRIBUTES(text, handlers);
        for (const std::string &h : handlers) ADDHANDLER(h);
      }
    }
    // The declarations modules of the others, flat and in the kelto folder
    // (also of a design whose GUI-XML file is gone).
    const std::string mine = P.NAME + "_kelto.bas";
    for (const std::string &sub : {folder, folder + "/kelto"})
      for (const std::string &file : LISTFILES(sub, "*_kelto.bas", false)) {
        std::string text;
        if (file != mine && READFILE(sub + "/" + file, text)) INCLUDES(text, NAMES);
      }
  }
  if (NAMES.count(handler) || BASES.count(handler)) return true;
  // A name stepped aside: the base name and "_", or "_" and a number.
  const size_t at = handler.rfind('_');
  return at != std::string::npos && at > 0 && BASES.count(handler.substr(0, at)) &&
         STEPPEDASIDE(handler, handler.substr(0, at));
}
