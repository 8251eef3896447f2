// Kestrelgen_CodeBas_Main.cpp: the main program {NAME}.bas: the project data
// as constants, description and licence as comments, the GTK and gettext
// initialisation, the include of the declarations module, the connection of
// the signals and the GTK main loop. It is written only when it is missing.
#include "Kestrelgen.h"

namespace {
const char *const FSF = "https://www.fsf.org/";

// A constant line; the value's double quotes are doubled (and the comment
// line makes control bytes blanks), so the text stays one string literal.
std::string CONSTLINE(const char *name, const std::string &value) {
  return KELTO_ZEILE(std::string("CONST ") + name + " = \"" + DOUBLEQUOTES(value) + "\" '",
                     "");
}
} // namespace

void BASCODE(const XMLDATA &project) {
  const XMLDATA &p = project;
  const uint32_t vers = XMLDATA::GTKVERS(p.EFFECTIVEGTK());
  const bool old = vers < XMLDATA::GTKVERS("2.16");
  const bool gtk3 = vers >= XMLDATA::GTKVERS("3.0");
  const bool i18n = (p.FLAGS & I18N) != 0;
  const bool builder = ISBUILDER(p);
  const std::string x = p.TYPENAME.empty() ? "XML" : p.TYPENAME + ".XML";
  const std::string m = p.TYPENAME.empty() ? p.MAINWINDOW : p.TYPENAME + "." + p.MAINWINDOW;
  const std::string w = builder ? "GTK_WIDGET(" + m + ")" : m;
  const std::string kf = (p.FLAGS & KELTO_FOLDER) ? "kelto/" : "";
  const std::string head = "'<  GTK+kelto:";

  KELTO_TOP("main program", "Hauptprogramm");
  CODEBUF += KELTO_RULE('-');
  CODEBUF += KELTO_ZEILE("'< Program info:", "");
  CODEBUF += CONSTLINE("PROJ_NAME", p.NAME);
  CODEBUF += CONSTLINE("PROJ_DESC", p.DESC);
  CODEBUF += CONSTLINE("PROJ_VERS", p.VERS);
  CODEBUF += CONSTLINE("PROJ_YEAR", p.YEAR);
  CODEBUF += CONSTLINE("PROJ_AUTH", p.AUTH);
  CODEBUF += CONSTLINE("PROJ_MAIL", p.MAIL);
  CODEBUF += CONSTLINE("PROJ_WEBS", p.WEBS);
  CODEBUF += CONSTLINE("PROJ_LICE", p.LICE);
  CODEBUF += KELTO_ZEILE("'<", "");
  CODEBUF += KELTO_ZEILE("'< Description / Beschreibung:", "");
  CODEBUF += KELTO_ZEILE("'<", "");
  DESCRIPTIONCODE(p, "'< ");
  CODEBUF += KELTO_ZEILE("'<", "");
  CODEBUF += KELTO_ZEILE("'< License / Lizenz:", "");
  CODEBUF += KELTO_ZEILE("'<", "");
  LIZENSECODE(p, "'< ");
  CODEBUF += KELTO_ZEILE("'<", "");
  CODEBUF += KELTO_RULE('-');
  CODEBUF += KELTO_ZEILE("'< Please prefer GNU GENERAL PUBLIC LICENSE to support open software.", "");
  CODEBUF += KELTO_ZEILE("'< For more information please visit:", FSF);
  CODEBUF += KELTO_ZEILE("'<", "");
  CODEBUF += KELTO_ZEILE("'< Bitte bevorzugen Sie die GNU GENERAL PUBLIC LICENSE und", "");
  CODEBUF += KELTO_ZEILE("'< unterstuetzen Sie mit Ihrem Programm die freie Software", "");
  CODEBUF += KELTO_ZEILE("'< Mehr Informationen finden Sie unter:", FSF);
  CODEBUF += KELTO_RULE('-');
  CODEBUF += KELTO_ZEILE(head, "general init / Allgemeine Initialisierungen");
  if (old)
    CODEBUF += KELTO_ZEILE("    #DEFINE __QRX_GTK_OLD__ '", "for old versions / alte GTK+ Version < 2.16");
  if (gtk3)
    CODEBUF += KELTO_ZEILE("    #DEFINE __USE_GTK3__ '", "GTK 3 binding / GTK 3 Anbindung");
  CODEBUF += KELTO_ZEILE("    #INCLUDE \"gtk/gtk.bi\" '", "GTK+library / GTK+ Bibliothek");
  CODEBUF += KELTO_ZEILE("    gtk_init(@__FB_ARGC__, @__FB_ARGV__) '", "start GTK / GTK starten");
  if (i18n) {
    CODEBUF += KELTO_ZEILE("    #INCLUDE \"libintl.bi\" '", "load lib / Lib laden");
    CODEBUF += KELTO_ZEILE("    bindtextdomain(PROJ_NAME, EXEPATH & \"/locale\") '", "path / Pfad");
    CODEBUF += KELTO_ZEILE("    bind_textdomain_codeset(PROJ_NAME, \"UTF-8\") '", "set encoding / Zeichensatz");
    CODEBUF += KELTO_ZEILE("    textdomain(PROJ_NAME) '", "Filename / Dateiname");
  }
  CODEBUF += KELTO_ZEILE(head, "end block / Blockende");
  CODEBUF += KELTO_RULE('v');
  CODEBUF += "\n\n";
  CODEBUF += "' place your source code here / eigenen Quelltext hier einfuegen\n";
  CODEBUF += ERRMARK + "\n";
  CODEBUF += "\n\n";
  CODEBUF += KELTO_RULE('^');
  CODEBUF += KELTO_ZEILE(head, "load GTK stuff / GTK Anbindung");
  CODEBUF += KELTO_ZEILE("    #INCLUDE \"" + kf + p.NAME + "_kelto.bas\" '", "Signale & GUI-XML");
  CODEBUF += KELTO_ZEILE(head, "end block / Blockende");
  CODEBUF += KELTO_RULE('v');
  CODEBUF += "\n\n";
  CODEBUF += "' here widgets are known, place your source code here\n";
  CODEBUF += "' hier sind die Widgets bekannt, eigenen Quelltext einfuegen\n";
  CODEBUF += ERRMARK + "\n";
  CODEBUF += "\n\n";
  CODEBUF += KELTO_RULE('^');
  CODEBUF += KELTO_ZEILE(head, "run GTK main, then end / GTK Hauptschleife, dann Ende");
  // Through the declarations module's table of the callbacks.
  CODEBUF += KELTO_ZEILE("    kelto_connect(0) '", "Signale anbinden");
  // Closing the main window ends the program, unless the design connects
  // its own handler to the window's destroy signal.
  if (!p.MAINWINDOW.empty() && !p.MAINDESTROY)
    CODEBUF += "    g_signal_connect(" + m + ", \"destroy\", G_CALLBACK(@gtk_main_quit), 0)\n";
  if (!p.MAINWINDOW.empty())
    CODEBUF += KELTO_ZEILE("    gtk_widget_show(" + w + ") '", "Hauptfenster darstellen");
  CODEBUF += KELTO_ZEILE("    gtk_main() '", "main loop / Hauptschleife");
  CODEBUF += KELTO_ZEILE("    g_object_unref(" + x + ") '", "dereference / Referenz abbauen");
  CODEBUF += KELTO_ZEILE(head, "end block / Blockende");
  CODEBUF += KELTO_RULE('v');
  CODEBUF += "\n\n";
  CODEBUF += "' you may unref files here / ggf. Dateien hier schliessen\n";
  CODEBUF += "\n\n";
  CODEBUF += "END 0 ' finish with return code 0 / Ende mit Returncode 0\n";
  // The main program belongs to the developer: an existing file is never
  // replaced, also when it appeared after the run looked for it.
  WRITE_CODE(p.NAME + ".bas", true);
}
