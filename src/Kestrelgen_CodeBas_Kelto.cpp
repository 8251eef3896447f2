// Kestrelgen_CodeBas_Kelto.cpp: the declarations module {NAME}_kelto.bas: the
// GTK version check, the loader declarations (GtkBuilder or libglade), one
// reference per named object, the loading of the GUI-XML, the lookup of every
// object and one include line per callback file.
#include "Kestrelgen.h"

namespace {

bool RECORD(const XMLDATA &p) { return !p.TYPENAME.empty(); }
std::string X(const XMLDATA &p) { return RECORD(p) ? p.TYPENAME + ".XML" : "XML"; }
std::string S(const XMLDATA &p) { return RECORD(p) ? p.TYPENAME + ".GUISTR" : "GUISTR"; }
bool GUIINCODE(const XMLDATA &p) { return (p.FLAGS & GUI_IN_CODE) != 0; }
bool OBJECTS(const XMLDATA &p) { return !p.MAINWINDOW.empty() || IDCOUNT(p.WIDGETS) > 0; }

std::vector<std::string> IDS(const std::string &packed) {
  std::vector<std::string> ids;
  IDFOREACH(packed, [&](const std::string &id) { ids.push_back(id); });
  return ids;
}

// The lookup text of an object: the id as the GUI-XML spells it, when that
// is the id the name was made of (the name may have stepped aside from a
// name of the binding or of the program with underscores appended); else
// the name itself. (The scan refused every id that cannot stand in a string
// literal.)
const std::string &SPELLED(const std::string &name, const std::string &spelled) {
  if (spelled == name) return name; // the usual case: the id is a name as it stands
  std::string check;
  return !spelled.empty() && FBNAME(spelled, check) && name.compare(0, check.size(), check) == 0 &&
                 name.find_first_not_of('_', check.size()) == std::string::npos
             ? spelled
             : name;
}

// The GUI-XML file beside the executable, wherever the program is started.
std::string BESIDEEXE(const XMLDATA &p) { return "EXEPATH & \"/" + p.XMLNAME() + "\""; }

// The GUI-XML file to load: the one beside the executable or, when that is
// missing, the one "make install" puts into share/NAME/ beside the bin folder
// of an installed program (found relative to it, so the tree can move).
void XMLFILELINES(const XMLDATA &p, const std::string &ind) {
  CODEBUF += ind + "DIM AS STRING xmlfile = " + BESIDEEXE(p) + "\n";
  CODEBUF += ind + "IF 0 = LEN(DIR(xmlfile)) THEN xmlfile = EXEPATH & \"/../share/" + p.NAME +
             "/" + p.XMLNAME() + "\"\n";
}

// Row 45: the main window and the ids, broken into lines of about 70 columns.
void OBJECTLIST(const XMLDATA &p) {
  std::string line = "  ";
  if (!p.MAINWINDOW.empty()) line += p.MAINWINDOW + ", ";
  IDFOREACH(p.WIDGETS, [&](const std::string &id) {
    if (line.size() > 70) {
      CODEBUF += line + " _\n";
      line = "  ";
    }
    line += id + ", ";
  });
  if (line.size() >= 2 && line.compare(line.size() - 2, 2, ", ") == 0)
    line.erase(line.size() - 2);
  CODEBUF += line + "\n";
}

} // namespace

void CODINGKELTODEF(const XMLDATA &project, const std::string &obj,
                    const std::string &loader) {
  const XMLDATA &p = project;
  if (RECORD(p)) {
    CODEBUF += "TYPE " + p.TYPENAME + "Data\n";
    if (GUIINCODE(p)) CODEBUF += "  AS STRING GUISTR\n";
    CODEBUF += "  AS " + loader + " PTR XML\n";
    if (OBJECTS(p)) CODEBUF += "  AS " + obj + " PTR _\n";
  } else {
    if (GUIINCODE(p)) CODEBUF += "DIM AS STRING GUISTR\n";
    CODEBUF += "DIM SHARED AS " + loader + " PTR XML\n";
    if (OBJECTS(p)) CODEBUF += "DIM SHARED AS " + obj + " PTR _\n";
  }
  if (OBJECTS(p)) OBJECTLIST(p);
  if (RECORD(p)) {
    CODEBUF += "END TYPE\n";
    CODEBUF += "DIM SHARED AS " + p.TYPENAME + "Data " + p.TYPENAME + "\n";
  }
  CODEBUF += "\n";
}

void CODINGKELTOREF(const XMLDATA &project, const std::string &get) {
  const XMLDATA &p = project;
  const std::string ind = RECORD(p) ? "  ." : "";
  const std::string dot = RECORD(p) ? "." : "";
  if (RECORD(p)) CODEBUF += "WITH " + p.TYPENAME + "\n";
  if (!p.MAINWINDOW.empty())
    CODEBUF += ind + p.MAINWINDOW + " = " + get + dot + "XML, \"" +
               SPELLED(p.MAINWINDOW, p.MAINWINDOWID) + "\")\n";
  const std::vector<std::string> names = IDS(p.WIDGETS);
  std::vector<std::string> spelled = IDS(p.WIDGETIDS);
  if (spelled.size() != names.size()) spelled.assign(names.size(), "");
  for (size_t i = 0; i < names.size(); ++i) {
    CODEBUF += ind;
    CODEBUF += names[i];
    CODEBUF += " = ";
    CODEBUF += get;
    CODEBUF += dot;
    CODEBUF += "XML, \"";
    CODEBUF += SPELLED(names[i], spelled[i]);
    CODEBUF += "\")\n";
  }
  if (RECORD(p)) CODEBUF += "END WITH\n";
}

void CODINGBUILDER(const XMLDATA &project) {
  const XMLDATA &p = project;
  CODINGKELTODEF(p, "GObject", "GtkBuilder");
  CODEBUF += X(p) + " = gtk_builder_new()\n";
  CODEBUF += "\n";
  CODEBUF += "SCOPE\n";
  CODEBUF += "  DIM AS GError PTR meld\n";
  if (GUIINCODE(p)) {
    CODEBUF += "  #INCLUDE \"" + p.NAME + "_gui.bas\"\n";
    CODEBUF += "  IF 0 = gtk_builder_add_from_string(" + X(p) + ", SADD(" + S(p) +
               "), LEN(" + S(p) + "), @meld) THEN\n";
  } else {
    XMLFILELINES(p, "  ");
    CODEBUF += "  IF 0 = gtk_builder_add_from_file(" + X(p) + ", xmlfile, @meld) THEN\n";
  }
  CODEBUF += "    WITH *meld\n";
  CODEBUF += "      ?\"Fehler/Error (GTK-Builder):\"\n";
  CODEBUF += "      ?*.message\n";
  CODEBUF += "    END WITH\n";
  CODEBUF += "    END 2\n";
  CODEBUF += "  END IF\n";
  CODEBUF += "END SCOPE\n";
  CODEBUF += "\n";
  CODINGKELTOREF(p, "gtk_builder_get_object(");
}

void CODINGGLADE(const XMLDATA &project) {
  const XMLDATA &p = project;
  CODEBUF += "EXTERN \"C\" LIB \"glade-2.0\"\n";
  CODEBUF += "\n";
  CODEBUF += "TYPE GladeXML AS _GladeXML\n";
  CODEBUF += "TYPE GladeXMLPrivate AS _GladeXMLPrivate\n";
  CODEBUF += "\n";
  CODEBUF += "TYPE _GladeXML\n";
  CODEBUF += "  parent AS GObject\n";
  CODEBUF += "  filename AS ZSTRING PTR\n";
  CODEBUF += "  priv AS GladeXMLPrivate PTR\n";
  CODEBUF += "END TYPE\n";
  CODEBUF += "\n";
  if (GUIINCODE(p)) {
    // The parsed design (libglade's GladeInterface) and the first field of
    // the loader's private part, which holds it: the design in the code is
    // built as glade_xml_new_from_buffer builds it, but with a file name, from
    // which relative file names (pixbufs) are taken.
    CODEBUF += "TYPE GladeInterface\n";
    CODEBUF += "  requires AS ZSTRING PTR PTR\n";
    CODEBUF += "  n_requires AS guint\n";
    CODEBUF += "  toplevels AS ANY PTR PTR\n";
    CODEBUF += "  n_toplevels AS guint\n";
    CODEBUF += "  names AS GHashTable PTR\n";
    CODEBUF += "  strings AS GHashTable PTR\n";
    CODEBUF += "END TYPE\n";
    CODEBUF += "\n";
  }
  // The first fields of the loader's private part: the parsed design and
  // the table of its signals.
  CODEBUF += "TYPE _GladeXMLPrivate\n";
  CODEBUF += std::string("  tree AS ") + (GUIINCODE(p) ? "GladeInterface" : "ANY") + " PTR\n";
  CODEBUF += "  tooltips AS ANY PTR\n";
  CODEBUF += "  name_hash AS GHashTable PTR\n";
  CODEBUF += "  signals AS GHashTable PTR\n";
  CODEBUF += "END TYPE\n";
  CODEBUF += "\n";
  if (GUIINCODE(p)) {
    CODEBUF += "DECLARE FUNCTION glade_xml_get_type CDECL() AS GType\n";
    CODEBUF += "DECLARE FUNCTION glade_parser_parse_buffer CDECL(BYVAL AS ZSTRING PTR, "
               "BYVAL AS LONG, BYVAL AS ZSTRING PTR) AS GladeInterface PTR\n";
    CODEBUF += "DECLARE SUB glade_require CDECL(BYVAL AS ZSTRING PTR)\n";
    CODEBUF += "DECLARE FUNCTION glade_xml_build_widget CDECL(BYVAL AS GladeXML PTR, "
               "BYVAL AS ANY PTR) AS GtkWidget PTR\n";
  } else
    CODEBUF += "DECLARE FUNCTION glade_xml_new CDECL(BYVAL AS ZSTRING PTR, BYVAL AS "
               "ZSTRING PTR, BYVAL AS ZSTRING PTR) AS GladeXML PTR\n";
  CODEBUF += "DECLARE FUNCTION glade_xml_get_widget CDECL(BYVAL AS GladeXML PTR, "
             "BYVAL AS ZSTRING PTR) AS GtkWidget PTR\n";
  CODEBUF += "DECLARE SUB glade_xml_signal_autoconnect CDECL(BYVAL AS GladeXML PTR)\n";
  CODEBUF += "DECLARE SUB glade_xml_signal_autoconnect_full CDECL(BYVAL AS GladeXML PTR, "
             "BYVAL AS ANY PTR, BYVAL AS gpointer)\n";
  CODEBUF += "\n";
  CODEBUF += "END EXTERN\n";
  CODEBUF += "\n";
  CODINGKELTODEF(p, "GtkWidget", "GladeXML");
  if (GUIINCODE(p)) {
    CODEBUF += "#INCLUDE \"" + p.NAME + "_gui.bas\"\n";
    CODEBUF += X(p) + " = g_object_new(glade_xml_get_type(), 0)\n";
    CODEBUF += "SCOPE\n";
    CODEBUF += "  VAR xmltree = glade_parser_parse_buffer(SADD(" + S(p) + "), LEN(" + S(p) +
               "), 0)\n";
    CODEBUF += "  IF xmltree THEN\n";
    CODEBUF += "    " + X(p) + "->filename = g_strdup(" + BESIDEEXE(p) + ")\n";
    CODEBUF += "    " + X(p) + "->priv->tree = xmltree\n";
    CODEBUF += "    FOR i AS INTEGER = 1 TO xmltree->n_requires\n";
    CODEBUF += "      glade_require(xmltree->requires[i - 1])\n";
    CODEBUF += "    NEXT\n";
    CODEBUF += "    FOR i AS INTEGER = 1 TO xmltree->n_toplevels\n";
    CODEBUF += "      glade_xml_build_widget(" + X(p) + ", xmltree->toplevels[i - 1])\n";
    CODEBUF += "    NEXT\n";
    CODEBUF += "  ELSE\n";
    CODEBUF += "    g_object_unref(" + X(p) + ")\n";
    CODEBUF += "    " + X(p) + " = 0\n";
    CODEBUF += "  END IF\n";
    CODEBUF += "END SCOPE\n";
  } else {
    CODEBUF += "SCOPE\n";
    XMLFILELINES(p, "  ");
    CODEBUF += "  " + X(p) + " = glade_xml_new(xmlfile, 0, 0)\n";
    CODEBUF += "END SCOPE\n";
  }
  CODEBUF += "IF 0 = " + X(p) + " THEN\n";
  CODEBUF += "  ?\"Fehler/Error (libglade):\"\n";
  CODEBUF += "  ?\"GUI-XML not loaded / GUI-XML nicht geladen\"\n";
  CODEBUF += "  END 2\n";
  CODEBUF += "END IF\n";
  CODEBUF += "\n";
  CODINGKELTOREF(p, "glade_xml_get_widget(");
}

int32_t CODINGKELTOINCL(std::string &handler) {
  CODEBUF += "#INCLUDE \"" + APP.PROJECT.CALLBACKFILE(handler) + "\"\n";
  return 0;
}

void CODINGKELTOCONNECT(const XMLDATA &project) {
  const XMLDATA &p = project;
  const bool builder = ISBUILDER(p);
  CODEBUF += "' The callback of each handler, by its name as the GUI-XML spells it; any\n"
             "' other name (a GTK function such as gtk_main_quit) is looked up in the\n"
             "' program, as GtkBuilder does by default.\n"
             "FUNCTION kelto_callback(BYVAL kelto_handler AS CONST gchar PTR) AS GCallback\n";
  if (p.HANDLERS && p.HANDLERS->AZ() > 0) {
    CODEBUF += "  SELECT CASE *kelto_handler\n";
    p.HANDLERS->FOREACH([&p](std::string &h) {
      CODEBUF += "  CASE " + FBSTRING(h, "       ") + "\n";
      CODEBUF += "    RETURN CAST(GCallback, @" + p.ROUTINE(h) + ")\n";
      return 0;
    });
    CODEBUF += "  END SELECT\n";
  }
  CODEBUF += "  DIM AS gpointer kelto_proc\n"
             "  VAR kelto_module = g_module_open(0, 1) ' 1 = G_MODULE_BIND_LAZY\n"
             "  IF 0 = g_module_symbol(kelto_module, kelto_handler, @kelto_proc) THEN\n"
             "    g_log(0, 16, \"Could not find signal handler '%s'\", kelto_handler) ' 16 = G_LOG_LEVEL_WARNING\n"
             "    kelto_proc = 0\n"
             "  END IF\n"
             "  g_module_close(kelto_module)\n"
             "  RETURN CAST(GCallback, kelto_proc)\n"
             "END FUNCTION\n"
             "\n";
  if (builder) {
    CODEBUF += "' GtkBuilder's connection of one signal: flags (after, swapped) and the\n"
               "' object of the connection as the GUI-XML gives them.\n"
               "SUB kelto_builder_connect CDECL ( _\n"
               "  BYVAL kelto_builder AS GtkBuilder PTR, _\n"
               "  BYVAL kelto_object AS GObject PTR, _\n"
               "  BYVAL kelto_signal AS CONST gchar PTR, _\n"
               "  BYVAL kelto_handler AS CONST gchar PTR, _\n"
               "  BYVAL kelto_other AS GObject PTR, _\n"
               "  BYVAL kelto_flags AS GConnectFlags, _\n"
               "  BYVAL kelto_data AS gpointer)\n";
  } else {
    CODEBUF += "' libglade's connection of one signal: after, and the object of the\n"
               "' connection (then swapped, as libglade connects it), as the GUI-XML\n"
               "' gives them.\n"
               "SUB kelto_glade_connect CDECL ( _\n"
               "  BYVAL kelto_handler AS CONST gchar PTR, _\n"
               "  BYVAL kelto_object AS GObject PTR, _\n"
               "  BYVAL kelto_signal AS CONST gchar PTR, _\n"
               "  BYVAL kelto_signaldata AS CONST gchar PTR, _\n"
               "  BYVAL kelto_other AS GObject PTR, _\n"
               "  BYVAL kelto_after AS gboolean, _\n"
               "  BYVAL kelto_data AS gpointer)\n"
               "  DIM AS GConnectFlags kelto_flags = 0\n"
               "  IF kelto_after THEN kelto_flags = 1 ' G_CONNECT_AFTER\n"
               "  IF kelto_other THEN kelto_flags = kelto_flags OR 2 ' G_CONNECT_SWAPPED\n";
  }
  CODEBUF += "  VAR kelto_proc = kelto_callback(kelto_handler)\n"
             "  IF kelto_proc = 0 THEN EXIT SUB\n"
             "  IF kelto_other THEN\n"
             "    g_signal_connect_object(kelto_object, kelto_signal, kelto_proc, kelto_other, kelto_flags)\n"
             "  ELSE\n"
             "    g_signal_connect_data(kelto_object, kelto_signal, kelto_proc, kelto_data, 0, kelto_flags)\n"
             "  END IF\n"
             "END SUB\n"
             "\n"
             "' Connects every signal of the GUI-XML; kelto_data goes to each callback\n"
             "' connected without an object.\n"
             "SUB kelto_connect(BYVAL kelto_data AS gpointer)\n";
  if (builder) {
    CODEBUF += "  gtk_builder_connect_signals_full(" + X(p) +
               ", CAST(GtkBuilderConnectFunc, @kelto_builder_connect), kelto_data)\n";
  } else {
    CODEBUF += "  glade_xml_signal_autoconnect_full(" + X(p) +
               ", CAST(ANY PTR, @kelto_glade_connect), kelto_data)\n"
               "  ' Nothing is left to connect a second time (GtkBuilder forgets its\n"
               "  ' signals once connected): libglade's table of them is emptied.\n"
               "  g_hash_table_remove_all(" + X(p) + "->priv->signals)\n";
  }
  CODEBUF += "END SUB\n";
  if (p.OLDCONNECT) {
    // The main program connects with the loader's own call: the table
    // connects first, and that call then finds nothing left to connect.
    CODEBUF += "\n"
               "' The main program calls " + (builder ? std::string("gtk_builder_connect_signals")
                                                       : std::string("glade_xml_signal_autoconnect")) +
               ", which finds only\n"
               "' what the program exports: the table connects every signal here first,\n"
               "' which leaves that call nothing. Write kelto_connect(" + p.OLDCONNECTDATA() +
               ") in its place.\n";
    // Its data may name what is declared after this module: until the main
    // program calls the table itself, each callback gets 0.
    if (p.OLDCONNECTDATA() != "0")
      CODEBUF += "' Until then each callback gets 0 as its data, not " + p.OLDCONNECTDATA() + ".\n";
    CODEBUF += "kelto_connect(0)\n";
  }
}

void KELTOCODE(const XMLDATA &project) {
  const XMLDATA &p = project;
  KELTO_TOP("_kelto.bas module", "Modul _kelto.bas");
  KELTO_MODUL(p);
  CODEBUF += KELTO_RULE('-');
  CODEBUF += KELTO_ZEILE("'< declare names, signal handlers, load GUI-XML", "do not edit!");
  CODEBUF += KELTO_ZEILE("'< deklariert Namen, Signale, laedt GUI-XML", "nicht veraendern!");
  CODEBUF += KELTO_RULE('v');
  CODEBUF += "\n";
  CODINGGTKGUARD(p);
  // A version check when one is asked for (libglade checks no GTK 3).
  if (!p.GTKVERSION.empty() && !p.EFFECTIVEGTK().empty()) {
    CODEBUF += "SCOPE\n";
    CODEBUF += "  VAR er = gtk_check_version_(" +
               XMLDATA::GTKVERSSTR(p.EFFECTIVEGTK(), ", ", 3) + ")\n";
    CODEBUF += "  IF er THEN\n";
    CODEBUF += "    ?\"Fehler/Error (GTK-Version):\"\n";
    CODEBUF += "    ?*er\n";
    CODEBUF += "    END 1\n";
    CODEBUF += "  END IF\n";
    CODEBUF += "END SCOPE\n";
    CODEBUF += "\n";
  }
  if (ISBUILDER(p)) CODINGBUILDER(p);
  else CODINGGLADE(p);
  CODEBUF += "\n";
  if (p.HANDLERS) p.HANDLERS->FOREACH(CODINGKELTOINCL);
  CODEBUF += "\n";
  CODINGKELTOCONNECT(p);
  CODEBUF += "\n";
  WRITE_CODE(p.NAME + "_kelto.bas");
}
