// Kestrelgen_Xml_Scan.cpp: the scan of the GUI-XML file. The file is read as
// XML with GLib's markup parser (the parser GtkBuilder uses); its objects,
// signals and gtk+ requirement then fill the model: main window, named
// objects, signal handlers with their definition references, GTK version.
#include "Kestrelgen.h"

#include <cstring>

namespace {

// The state of one markup parse.
struct PARSE {
  XMLSCAN *SCAN;
  std::string EXT;
  bool ROOTSEEN = false;
  const char *OBJTAG = "object";
  // For each open element: the class of the nearest object enclosing (or
  // being) it, "" outside every object.
  std::vector<std::string> CLASSES;
};

const char *ATTR(const gchar **names, const gchar **values, const char *name) {
  for (int i = 0; names[i]; ++i)
    if (std::strcmp(names[i], name) == 0) return values[i];
  return nullptr;
}

std::string ATTRS(const gchar **names, const gchar **values, const char *name) {
  const char *v = ATTR(names, values, name);
  return v ? v : "";
}

void STARTELEMENT(GMarkupParseContext *, const gchar *element, const gchar **names,
                  const gchar **values, gpointer data, GError **) {
  PARSE &p = *static_cast<PARSE *>(data);
  XMLSCAN &s = *p.SCAN;
  if (!p.ROOTSEEN) {
    p.ROOTSEEN = true;
    if (std::strcmp(element, "interface") == 0) s.FORMAT = XMLFORMAT::BUILDER;
    else if (std::strcmp(element, "glade-interface") == 0) s.FORMAT = XMLFORMAT::LIBGLADE;
    else s.FORMAT = p.EXT == ".glade" ? XMLFORMAT::LIBGLADE : XMLFORMAT::BUILDER;
    p.OBJTAG = s.FORMAT == XMLFORMAT::LIBGLADE ? "widget" : "object";
  }
  const std::string enclosing = p.CLASSES.empty() ? std::string() : p.CLASSES.back();
  std::string inner = enclosing;

  if (std::strcmp(element, "requires") == 0) {
    if (!s.REQUIRED && ATTRS(names, values, "lib") == "gtk+") {
      s.REQUIRED = true;
      s.VERSION = ATTRS(names, values, "version");
    }
  } else if (std::strcmp(element, "signal") == 0) {
    XMLITEM it;
    it.SIGNAL = true;
    it.CLASS = enclosing;
    it.NAME = ATTRS(names, values, "name");
    it.HANDLER = ATTRS(names, values, "handler");
    if (!it.NAME.empty()) s.ITEMS.push_back(it);
  } else if (std::strcmp(element, p.OBJTAG) == 0 ||
             (s.FORMAT == XMLFORMAT::BUILDER && std::strcmp(element, "template") == 0)) {
    // A template stands for an object of its parent class, without an id.
    const bool tmpl = std::strcmp(element, "template") == 0;
    XMLITEM it;
    it.CLASS = ATTRS(names, values, tmpl ? "parent" : "class");
    if (!tmpl) it.ID = ATTRS(names, values, "id");
    if (!it.CLASS.empty()) {
      inner = it.CLASS;
      s.ITEMS.push_back(it);
    }
  }
  p.CLASSES.push_back(inner);
}

void ENDELEMENT(GMarkupParseContext *, const gchar *, gpointer data, GError **) {
  PARSE &p = *static_cast<PARSE *>(data);
  if (!p.CLASSES.empty()) p.CLASSES.pop_back();
}

} // namespace

bool SCANXML(const std::string &text, const std::string &ext, XMLSCAN &scan,
             std::string &error) {
  scan = XMLSCAN();
  scan.FORMAT = ext == ".glade" ? XMLFORMAT::LIBGLADE : XMLFORMAT::BUILDER;
  PARSE p;
  p.SCAN = &scan;
  p.EXT = ext;
  GMarkupParser parser{};
  parser.start_element = STARTELEMENT;
  parser.end_element = ENDELEMENT;
  GMarkupParseContext *ctx =
      g_markup_parse_context_new(&parser, static_cast<GMarkupParseFlags>(0), &p, nullptr);
  GError *err = nullptr;
  // A byte-order mark may begin a well-formed file; the markup parser
  // would take it for text before the root element.
  const size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  bool ok = g_markup_parse_context_parse(ctx, text.data() + bom,
                                         static_cast<gssize>(text.size() - bom), &err) &&
            g_markup_parse_context_end_parse(ctx, &err);
  g_markup_parse_context_free(ctx);
  if (!ok) {
    error = err ? err->message : "?";
    g_clear_error(&err);
  }
  return ok;
}

std::string XMLDATA::FINDVAL(const std::string &line, const std::string &key) {
  const size_t p = line.find(key);
  if (p == std::string::npos) return "";
  const size_t start = p + key.size();
  const size_t q = line.find('"', start);
  return line.substr(start, q == std::string::npos ? std::string::npos : q - start);
}

std::string XMLDATA::XMLNAME() const {
  // The file as it was named (MAIN.UI), unless NAME and EXT were changed.
  const bool named = XMLFILE.size() == NAME.size() + EXT.size() &&
                     XMLFILE.compare(0, NAME.size(), NAME) == 0 &&
                     g_ascii_strcasecmp(XMLFILE.c_str() + NAME.size(), EXT.c_str()) == 0;
  return named ? XMLFILE : NAME + EXT;
}

void XMLDATA::READXML() {
  if (NAME.empty()) return;
  const std::string fname = XMLNAME();
  std::string text;
  const bool red = READFILE(fname, text);
  if (UI->NO(red ? 0 : 1, fname) != 0) {
    NAME = T("New_file");
    EXT = ".ui";
    XMLFILE = NAME + EXT;
    FLAGS &= ~XML_VALID;
    return;
  }
  XMLSCAN scan;
  std::string error;
  if (!SCANXML(text, EXT, scan, error)) {
    // Not well-formed: nothing of it is taken, nothing is generated.
    FLAGS &= ~XML_VALID;
    UI->RAUS(" >> ");
    UI->RAUSROT(T("not well-formed XML") + ": " + error + "\n");
    return;
  }

  CODEBUF.clear();
  FORMAT = scan.FORMAT;
  if (scan.REQUIRED && !GTKVERSION.empty() && GTKVERS(scan.VERSION) > GTKVERS(GTKVERSION))
    GTKVERSION = GTKVERSSTR(scan.VERSION, ".", 0);
  CHOOSECATALOGUE(scan.REQUIRED, scan.VERSION);

  const std::string cbfolder = CALLBACKFOLDER();
  bool mainfound = false;
  int32_t existing = 0;
  for (const XMLITEM &it : scan.ITEMS) {
    if (it.SIGNAL) {
      if (it.HANDLER.empty() || it.HANDLER.compare(0, 4, "gtk_") == 0) continue;
      const char *e = HANDLERS->ADD(it.HANDLER, FINDSIGNAL(*UI, it.CLASS, it.NAME), 0);
      if (e) {
        if (std::strcmp(e, REPDATA::ERR_DEFINED) != 0) UI->RAUSROT(e);
        continue;
      }
      if (FILEEXISTS(cbfolder + it.HANDLER + ".bas")) ++existing;
      std::string h = it.HANDLER;
      CHECKHANDLERNAME(h, 1);
      continue;
    }
    std::string id = it.ID;
    SIGDATA::CHECKMINUS(id);
    if (!mainfound && it.CLASS == "GtkWindow") {
      MAINWINDOW = id;
      MAINWINDOWID = it.ID;
      mainfound = true;
    } else if (USERNAME(it.CLASS, id)) {
      // The id lists are separated by 0x01: an id holding a separator byte
      // is not listed, and is reported like such a handler name.
      if (id.find_first_of(std::string("\0\1\2", 3)) != std::string::npos) {
        UI->RAUSROT(REPDATA::ERR_UNDEFINED);
        continue;
      }
      IDAPPEND(WIDGETS, id);
      IDAPPEND(WIDGETIDS, it.ID);
    }
  }
  FLAGS |= XML_VALID;
  REPORT(existing, mainfound);
}
