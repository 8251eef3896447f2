// Kestrelgen_Xml_Scan.cpp: the scan of the GUI-XML file. The file is read as
// XML with GLib's markup parser (the parser GtkBuilder uses); its objects,
// signals and gtk+ requirement then fill the model: main window, named
// objects, signal handlers with their definition references, GTK version.
#include "Kestrelgen.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

const off_t MAXXMLSIZE = off_t(256) << 20;

// The state of one markup parse.
struct PARSE {
  XMLSCAN *SCAN;
  std::string EXT;
  bool ROOTSEEN = false;
  const char *OBJTAG = "object";
  // The objects open, innermost last: class, id, and the own class of a
  // template ("" otherwise); and for each open element whether it is one.
  struct OWNER {
    std::string CLASS, ID, TEMPLATE;
    size_t ITEM; // its item in the scan
  };
  std::vector<OWNER> OWNERS;
  std::vector<bool> OPENS; // one for each element open, the root included
  std::vector<std::string> ELEMENTS; // the names of the elements open
  // Inside the "visible" property of the object whose item this is (-1:
  // outside), and the property's text so far.
  long VISIBLEOF = -1;
  bool TITLE = false; // the property is "title", not "visible"
  std::string TEXT;
};

// A boolean property value as GtkBuilder reads one.
bool ISTRUE(std::string v) {
  const size_t b = v.find_first_not_of(" \t\r\n");
  const size_t e = v.find_last_not_of(" \t\r\n");
  v = b == std::string::npos ? "" : v.substr(b, e - b + 1);
  for (const char *t : {"true", "t", "yes", "y"})
    if (g_ascii_strcasecmp(v.c_str(), t) == 0) return true;
  char *end = nullptr;
  const long n = v.empty() ? 0 : std::strtol(v.c_str(), &end, 10);
  return end && *end == '\0' && n != 0;
}

const char *ATTR(const gchar **names, const gchar **values, const char *name) {
  for (int i = 0; names[i]; ++i)
    if (std::strcmp(names[i], name) == 0) return values[i];
  return nullptr;
}

std::string ATTRS(const gchar **names, const gchar **values, const char *name) {
  const char *v = ATTR(names, values, name);
  return v ? v : "";
}

// What only GTK 4's GtkBuilder reads, as the element at hand shows it ("" for
// nothing): an object given inline as a property's value (GTK 4 sets a
// window's child so, where GTK 3 nests <child>), a layout manager's
// properties (<layout>, GTK 3 has <packing>), and the expressions of
// <binding>, <lookup> and <closure>. GTK 3 refuses each of them.
std::string GTK4ONLY(const char *element, const std::vector<std::string> &open, bool inobject) {
  const std::string parent = open.empty() ? "" : open.back();
  if (std::strcmp(element, "object") == 0 && parent.compare(0, 9, "property ") == 0)
    return "<" + parent + "> " + T("holding an <object>");
  if (inobject && (std::strcmp(element, "layout") == 0 || std::strcmp(element, "binding") == 0))
    return std::string("<") + element + ">";
  if (std::strcmp(element, "lookup") == 0 || std::strcmp(element, "closure") == 0)
    return std::string("<") + element + ">";
  return "";
}

void STARTELEMENT(GMarkupParseContext *context, const gchar *element, const gchar **names,
                  const gchar **values, gpointer data, GError **) {
  PARSE &p = *static_cast<PARSE *>(data);
  XMLSCAN &s = *p.SCAN;
  if (!p.ROOTSEEN) {
    p.ROOTSEEN = true;
    if (std::strcmp(element, "interface") == 0) s.FORMAT = XMLFORMAT::BUILDER;
    else if (std::strcmp(element, "glade-interface") == 0) s.FORMAT = XMLFORMAT::LIBGLADE;
    else s.FORMAT = p.EXT == ".glade" ? XMLFORMAT::LIBGLADE : XMLFORMAT::BUILDER;
    p.OBJTAG = s.FORMAT == XMLFORMAT::LIBGLADE ? "widget" : "object";
    s.ROOT = element;
  }
  // The element's parent: the root (depth 1), or an object's own element.
  const bool toplevel = p.OPENS.size() == 1;
  const bool inobject = !p.OPENS.empty() && p.OPENS.back();
  if (toplevel && std::find(s.ROOTCHILDREN.begin(), s.ROOTCHILDREN.end(), element) ==
                      s.ROOTCHILDREN.end())
    s.ROOTCHILDREN.push_back(element);
  static const PARSE::OWNER outside{};
  const PARSE::OWNER &owner = p.OWNERS.empty() ? outside : p.OWNERS.back();
  bool opens = false;

  if (s.FORMAT == XMLFORMAT::BUILDER && s.GTK3MARKUP.empty() &&
      ((toplevel && std::strcmp(element, "menu") == 0) ||
       (inobject && std::strcmp(element, "style") == 0)))
    s.GTK3MARKUP = std::string("<") + element + ">"; // GTK 2: "Unhandled tag"

  if (s.FORMAT == XMLFORMAT::BUILDER && s.GTK4MARKUP.empty())
    s.GTK4MARKUP = GTK4ONLY(element, p.ELEMENTS, inobject);

  if (std::strcmp(element, "property") == 0) {
    const std::string name = ATTRS(names, values, "name");
    if (inobject && (name == "visible" || name == "title")) {
      p.VISIBLEOF = static_cast<long>(owner.ITEM);
      p.TITLE = name == "title";
      p.TEXT.clear();
    }
  } else if (std::strcmp(element, "requires") == 0) {
    const std::string lib = ATTRS(names, values, "lib");
    if (!s.REQUIRED && lib == "gtk+") {
      s.REQUIRED = true;
      s.VERSION = ATTRS(names, values, "version");
    } else if (s.GTKLIBVERSION.empty() && lib == "gtk") {
      s.GTKLIBVERSION = ATTRS(names, values, "version");
      if (s.GTKLIBVERSION.empty()) s.GTKLIBVERSION = "4";
    }
  } else if (std::strcmp(element, "signal") == 0) {
    XMLITEM it;
    it.SIGNAL = true;
    it.NAME = ATTRS(names, values, "name");
    if (!it.NAME.empty()) {
      it.CLASS = owner.CLASS;
      it.ID = owner.ID;
      it.TEMPLATE = owner.TEMPLATE;
      it.HANDLER = ATTRS(names, values, "handler");
      gint line = 0, column = 0;
      g_markup_parse_context_get_position(context, &line, &column);
      it.LINE = line;
      it.COLUMN = column;
      s.ITEMS.push_back(std::move(it));
    }
  } else if (std::strcmp(element, p.OBJTAG) == 0 ||
             (s.FORMAT == XMLFORMAT::BUILDER && std::strcmp(element, "template") == 0)) {
    // A template stands for an object of its parent class, without an id.
    const bool tmpl = std::strcmp(element, "template") == 0;
    XMLITEM it;
    it.CLASS = ATTRS(names, values, tmpl ? "parent" : "class");
    if (!tmpl) it.ID = ATTRS(names, values, "id");
    if (tmpl) it.TEMPLATE = ATTRS(names, values, "class");
    it.TOPLEVEL = toplevel;
    gint line = 0, column = 0;
    g_markup_parse_context_get_position(context, &line, &column);
    it.LINE = line;
    it.COLUMN = column;
    if (!it.CLASS.empty()) {
      for (const PARSE::OWNER &up : p.OWNERS) ++s.ITEMS[up.ITEM].DESCENDANTS;
      p.OWNERS.push_back({it.CLASS, it.ID, it.TEMPLATE, s.ITEMS.size()});
      opens = true;
      s.ITEMS.push_back(std::move(it));
    }
  }
  p.OPENS.push_back(opens);
  // A property is kept with its name, for the GTK 4 markup's description.
  p.ELEMENTS.push_back(std::strcmp(element, "property") == 0
                           ? "property name=\"" + SHOWNAME(ATTRS(names, values, "name")) + "\""
                           : std::string(element));
}

void TEXTOF(GMarkupParseContext *, const gchar *text, gsize len, gpointer data, GError **) {
  PARSE &p = *static_cast<PARSE *>(data);
  if (p.VISIBLEOF >= 0) p.TEXT.append(text, len);
}

void ENDELEMENT(GMarkupParseContext *, const gchar *element, gpointer data, GError **) {
  PARSE &p = *static_cast<PARSE *>(data);
  if (p.VISIBLEOF >= 0 && std::strcmp(element, "property") == 0) {
    XMLITEM &it = p.SCAN->ITEMS[static_cast<size_t>(p.VISIBLEOF)];
    if (p.TITLE) it.TITLED = p.TEXT.find_first_not_of(" \t\r\n") != std::string::npos;
    else it.VISIBLE = ISTRUE(p.TEXT);
    p.VISIBLEOF = -1;
  }
  if (p.OPENS.empty()) return;
  if (p.OPENS.back()) p.OWNERS.pop_back();
  p.OPENS.pop_back();
  p.ELEMENTS.pop_back();
}

} // namespace

// The names that the generated program declares itself, in lower case: the
// loader and the GUI text, the project constants, the locals of the
// declarations module, the record's type and variable, and libglade's
// declarations.
std::unordered_set<std::string> OWNNAMES(XMLFORMAT format, const std::string &type) {
  std::unordered_set<std::string> own = {
      "xml", "guistr", "xmlfile", "xmltree", "proj_name", "proj_desc", "proj_vers",
      "proj_year", "proj_auth", "proj_mail", "proj_webs", "proj_lice", "er", "meld",
      // the connection of the signals
      "kelto_callback", "kelto_connect", "kelto_handler", "kelto_proc", "kelto_module",
      "kelto_object", "kelto_signal", "kelto_other", "kelto_flags", "kelto_data"};
  if (!type.empty()) {
    own.insert(FBLOWER(type));
    own.insert(FBLOWER(type + "Data"));
  }
  // libglade's: those of both loads (the file's, and the build of the
  // design carried in the code, with its loop counter), whichever the run
  // writes, so that a name stays the same when the GUI moves into the code.
  if (format == XMLFORMAT::LIBGLADE)
    own.insert({"gladexml", "gladexmlprivate", "_gladexml", "_gladexmlprivate",
                "gladeinterface", "glade_xml_new", "glade_xml_new_from_buffer",
                "glade_xml_get_type", "glade_parser_parse_buffer", "glade_require",
                "glade_xml_build_widget", "glade_xml_get_widget",
                "glade_xml_signal_autoconnect", "glade_xml_signal_autoconnect_full", "i",
                "kelto_glade_connect", "kelto_signaldata", "kelto_after"});
  else
    own.insert({"kelto_builder_connect", "kelto_builder"});
  return own;
}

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
  parser.text = TEXTOF;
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
  // The parser reports an element that has content when it reads the byte
  // after its start tag: a tag that ends its line stands at the start of the
  // next. Such an object is given the end of its own tag.
  std::vector<size_t> starts;
  for (XMLITEM &it : scan.ITEMS) {
    if (it.SIGNAL || it.COLUMN != 1 || it.LINE < 2) continue;
    if (starts.empty()) {
      starts.push_back(bom);
      for (size_t i = bom; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    }
    const size_t line = static_cast<size_t>(it.LINE) - 2;
    if (line + 1 >= starts.size()) continue;
    size_t end = starts[line + 1] - 1; // its LF
    while (end > starts[line] && (text[end - 1] == '\r')) --end;
    if (end == starts[line] || text[end - 1] != '>') continue;
    // As for a tag the parser reports at once: the place after it.
    it.LINE -= 1;
    it.COLUMN = static_cast<int32_t>(g_utf8_strlen(text.data() + starts[line],
                                                   static_cast<gssize>(end - starts[line]))) + 1;
  }
  if (!ok) {
    // The message may quote bytes of the file: line ends and terminal
    // escapes among them are shown, not obeyed.
    error = SHOWNAME(err ? err->message : "?");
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
  // A file that cannot be taken leaves a new project.
  auto anew = [this] {
    NAME = T("New_file");
    EXT = ".ui";
    XMLFILE = NAME + EXT;
    FLAGS &= ~XML_VALID;
  };
  // Real GUI-XML files are a few megabytes at most: a far larger one is
  // refused before it is read, rather than taking the machine's memory.
  struct stat st;
  if (stat(fname.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > MAXXMLSIZE) {
    UI->RAUSERR(UI->FILENAME2UTF8(fname) + " >> " +
                T("File too large for a GUI-XML file (more than 256 MB)") + "!\n");
    anew();
    return;
  }
  const bool red = READFILE(fname, text);
  if (UI->NO(red ? 0 : OPENERROR(fname), fname) != 0) {
    anew();
    return;
  }
  XMLSCAN scan;
  std::string error;
  if (!SCANXML(text, EXT, scan, error)) {
    // Not well-formed: nothing of it is taken, nothing is generated.
    FLAGS &= ~XML_VALID;
    UI->RAUS("\n");
    UI->RAUSERR(UI->FILENAME2UTF8(fname) + " >> " + T("not well-formed XML") + ": " + error + "\n");
    return;
  }
  const std::string notglade = NOTGLADE(scan);
  if (!notglade.empty()) {
    // Another program's file, or one FreeBASIC has no binding for: nothing
    // of it is taken, nothing is generated.
    FLAGS &= ~XML_VALID;
    REFUSED = true;
    UI->RAUS("\n");
    UI->RAUSERR(UI->FILENAME2UTF8(fname) + " >> " + notglade + "!\n");
    return;
  }

  for (const XMLITEM &it : scan.ITEMS) {
    if (it.SIGNAL || !it.TOPLEVEL || it.TEMPLATE.empty()) continue;
    // GtkBuilder loads a template only into the class registered for it,
    // never as a program's own window: nothing can be sketched around it.
    FLAGS &= ~XML_VALID;
    REFUSED = true;
    UI->RAUS("\n");
    UI->RAUSERR(UI->FILENAME2UTF8(fname) + " >> " +
                T("a composite widget template, not a program's window") + " (" +
                SHOWNAME(it.TEMPLATE) + "): " +
                T("GtkBuilder loads it only into its own registered class") + "!\n");
    return;
  }

  CODEBUF.clear();
  FORMAT = scan.FORMAT;
  REQUIRES = scan.REQUIRED ? scan.VERSION : "";
  REQUIRESCLASS.clear();
  MIXED2.clear();
  MIXED3.clear();
  UNKNOWNCLASSES.clear();
  if (FORMAT == XMLFORMAT::BUILDER) {
    // A class that only GTK 3 can build makes a file without a requirement
    // a GTK 3 design, unless classes only GTK 2 has stand beside it.
    const GTKCLASSES classes = VERSIONCLASSES(scan, *UI);
    UNKNOWNCLASSES = classes.UNKNOWN;
    if (!classes.GTK3.empty() && !classes.GTK2.empty()) {
      MIXED2 = classes.GTK2;
      MIXED3 = classes.GTK3;
    } else if (!scan.REQUIRED && !classes.GTK3.empty()) {
      REQUIRES = "3.0";
      REQUIRESCLASS = classes.GTK3;
    }
  }
  if (!REQUIRES.empty() && !GTKVERSION.empty() && FORMAT == XMLFORMAT::BUILDER &&
      GTKVERS(REQUIRES) > GTKVERS(GTKVERSION))
    GTKVERSION = GTKVERSSTR(REQUIRES, ".", 0);
  CHOOSECATALOGUE(!REQUIRES.empty(), REQUIRES);

  // Names of the generated program, in lower case as FreeBASIC compares
  // them: its own declarations (with those of the record and of the
  // libglade loader), which no callback may take and an object variable
  // steps aside from, as from the keywords and the binding's names; then
  // the callbacks and the objects, which are not given twice.
  const bool gtk3 = ACTIVEGTK3(*UI);
  const std::unordered_set<std::string> own = OWNNAMES(scan.FORMAT, TYPENAME);
  std::unordered_set<std::string> taken;
  taken.reserve(scan.ITEMS.size() + 16);
  // A callback's procedure is free in either GTK version's binding; it is
  // no name a library of the program defines (an old callback file of that
  // name exported it in the library's place: connect, read, free ...), not
  // main (the program's entry) and not the name of one of the project's own
  // files (its file would be the main program or a module).
  // A name made of the handler's also steps aside from the names the
  // objects get (below), which the user's code may use already; a handler
  // whose own name is free keeps it, as its callback file has it.
  const std::string project = FBLOWER(NAME);
  std::unordered_set<std::string> objectnames;
  for (const XMLITEM &it : scan.ITEMS) {
    std::string name;
    if (!it.SIGNAL && !it.ID.empty() && FBNAME(it.ID, name))
      objectnames.insert(FBLOWER(FBFREENAME(name, gtk3, [&own](const std::string &n) { return own.count(FBLOWER(n)) != 0; })));
  }
  const std::string *handler = nullptr;
  // Names an earlier run gave other handlers, whose files are still there.
  std::unordered_map<std::string, std::string> keeps;
  auto routinetaken = [&](const std::string &name) {
    const std::string lower = FBLOWER(name);
    const auto kept = keeps.find(lower);
    return FBKEYWORD(name) || FBBINDING(name, false) || FBBINDING(name, true) ||
           own.count(lower) != 0 || lower == "main" || LIBRARYSYMBOL(name) ||
           lower == project || lower == project + "_kelto" || lower == project + "_gui" ||
           taken.count(lower) != 0 || (name != *handler && objectnames.count(lower) != 0) ||
           (kept != keeps.end() && kept->second != *handler);
  };
  // The callback folder is listed once, and each class and signal is looked
  // up in the catalogue once, however many handlers there are.
  const FOLDERLIST callbacks(CALLBACKFOLDER());
  // A handler keeps the callback an earlier run named for it while its file
  // is there, so that its code stays its own when a handler whose name
  // steps aside for it (another case, "-" for "_") comes or goes before it;
  // a handler that went leaves its name to any other (a handler renamed so
  // that its callback's name stays keeps its code).
  std::unordered_map<std::string, std::string> earlier;
  std::string module;
  std::unordered_set<std::string> designed;
  for (const XMLITEM &it : scan.ITEMS)
    if (it.SIGNAL) designed.insert(it.HANDLER);
  if (callbacks.HAS(NAME + "_kelto.bas") && READFILE(CALLBACKFOLDER() + NAME + "_kelto.bas", module))
    for (const auto &pair : EARLIERROUTINES(module)) {
      if (!designed.count(pair.first)) continue;
      const std::string &r = pair.second;
      const std::string base = CALLBACKROUTINE(pair.first, [](const std::string &) { return false; });
      handler = &pair.first;
      if ((r == base || STEPPEDASIDE(r, base)) && callbacks.HAS(r + ".bas") && !routinetaken(r)) {
        earlier[pair.first] = r;
        keeps[FBLOWER(r)] = pair.first;
      }
    }
  handler = nullptr;
  std::unordered_map<std::string, std::string> refs;
  int32_t existing = 0;
  for (const XMLITEM &it : scan.ITEMS) {
    if (!it.SIGNAL || it.HANDLER.empty() || it.HANDLER.compare(0, 4, "gtk_") == 0) continue;
    auto ref = refs.find(it.CLASS + '\0' + it.NAME);
    if (ref == refs.end())
      ref = refs.emplace(it.CLASS + '\0' + it.NAME, FINDSIGNAL(*UI, it.CLASS, it.NAME)).first;
    const char *e = HANDLERS->ADD(it.HANDLER, ref->second, 0);
    if (e) {
      if (std::strcmp(e, REPDATA::ERR_DEFINED) != 0) UI->RAUSROT(e);
      continue;
    }
    // Every handler gets a callback of its own, whatever its name: the
    // declarations module's table connects the design's spelling to it.
    handler = &it.HANDLER;
    const auto before = earlier.find(it.HANDLER);
    const std::string routine = before != earlier.end() && !taken.count(FBLOWER(before->second))
                                    ? before->second
                                    : CALLBACKROUTINE(it.HANDLER, routinetaken);
    taken.insert(FBLOWER(routine));
    ROUTINES.insert(FBLOWER(routine));
    CALLBACKNAMES.insert(routine);
    ROUTINEOF[it.HANDLER] = routine;
    if (routine != it.HANDLER) RENAMED.push_back(it.HANDLER);
    const bool exists = callbacks.HAS(routine + ".bas");
    (exists ? HELDCALLBACKS : NEWCALLBACKS).push_back({it.HANDLER, SIGNALUSE{it.ID, it.CLASS, it.NAME, ""}});
    if (exists) ++existing;
  }

  // An id that an earlier object has already: GtkBuilder stops the load
  // (libglade takes the later one, and real libglade designs repeat ids).
  std::unordered_map<std::string, size_t> firstof;
  for (size_t i = 0; i < scan.ITEMS.size(); ++i) {
    const XMLITEM &it = scan.ITEMS[i];
    if (it.SIGNAL || it.ID.empty()) continue;
    const auto first = firstof.emplace(it.ID, i);
    if (first.second || FORMAT != XMLFORMAT::BUILDER) continue;
    const XMLITEM &one = scan.ITEMS[first.first->second];
    DUPLICATEIDS.push_back({it.ID, it.LINE, it.COLUMN, one.LINE, one.COLUMN});
  }

  const int32_t chosen = CHOOSEMAINWINDOW(scan, *UI, &MAINWHY);
  const bool mainfound = chosen >= 0;
  MAINCLASS = mainfound ? scan.ITEMS[static_cast<size_t>(chosen)].CLASS : "";
  MAINDESTROY = false;
  if (mainfound) {
    // Closing the main window ends the program: through gtk_main_quit
    // connected by the design, or through the design's own handler, whose
    // new callback file quits; else the main program connects the quit.
    // Another GTK function (gtk_widget_destroy, a misspelt gtk_main_quitt)
    // ends nothing.
    const XMLITEM &main = scan.ITEMS[static_cast<size_t>(chosen)];
    for (const XMLITEM &it : scan.ITEMS) {
      if (!it.SIGNAL || it.ID != main.ID || it.CLASS != main.CLASS || !it.TEMPLATE.empty() ||
          it.NAME != "destroy" || it.HANDLER.empty())
        continue;
      if (it.HANDLER == "gtk_main_quit") {
        MAINDESTROY = true;
      } else if (it.HANDLER.compare(0, 4, "gtk_") != 0) {
        MAINDESTROY = true;
        MAINQUITS.insert(it.HANDLER);
      }
    }
  }
  bool mainrefused = false;
  for (size_t i = 0; i < scan.ITEMS.size(); ++i) {
    const XMLITEM &it = scan.ITEMS[i];
    if (it.SIGNAL) continue;
    const bool ismain = static_cast<int32_t>(i) == chosen;
    if (it.ID.empty() || firstof[it.ID] != i) continue; // a repeated id: said above
    // Ids of the designer's making (button1 of a GtkButton) get no variable.
    std::string plain = it.ID;
    SIGDATA::CHECKMINUS(plain);
    if (!ismain && !USERNAME(it.CLASS, plain)) continue;
    std::string name;
    const bool named = FBNAME(it.ID, name);
    if (named)
      name = FBFREENAME(name, gtk3, [&own](const std::string &n) { return own.count(FBLOWER(n)) != 0; });
    if (!named || !taken.insert(FBLOWER(name)).second) {
      // Not declared, looked up or given a field; a main window that has
      // such an id is not shown either.
      REFUSEDIDS.push_back(it.ID);
      mainrefused = mainrefused || ismain;
      continue;
    }
    if (ismain) {
      MAINWINDOW = name;
      MAINWINDOWID = it.ID;
    } else {
      IDAPPEND(WIDGETS, name);
      IDAPPEND(WIDGETIDS, it.ID);
    }
  }
  CHECKSIGNALS(scan);
  FINDDRIFT(scan, callbacks);
  FLAGS |= XML_VALID;
  REPORT(existing, 0, mainfound && !mainrefused);
}
