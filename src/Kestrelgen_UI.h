// Kestrelgen_UI.h: the application object USERINT: run control, message log,
// prompts, the window glue and the runs (sources, translation template,
// clean-up, project files) that both run modes start.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Kestrelgen_Files.h"
#include "Kestrelgen_RepData.h"
#include "Kestrelgen_Xml.h"

class SIGDATA;

// Bits of USERINT::UIFLAGS.
enum : uint32_t {
  TERMINAL = 1u << 0,
  WINDOW = 1u << 1,
  MAKE = 1u << 2,
  README = 1u << 3,
  GEANY = 1u << 4,
  FBIDE = 1u << 5,
  FBEDIT = 1u << 6,
  JELLY = 1u << 7,
  WIN = 1u << 8,
  RC = 1u << 9,
};

// What the command line asks for: the file name, where the options start and
// the 1-based position of each option found after that (0 when absent).
struct CMDLINE {
  std::string LINE;     // all arguments joined by single blanks
  std::string FILENAME; // the GUI-XML file name, empty without extension
  size_t OPTSTART = 1;  // 1-based position where the options start
  size_t POS(const char *option) const; // 0 when the option is absent
  bool HAS(const char *option) const { return POS(option) != 0; }
  // A window run: no file name, no "-v", no "-h".
  bool WINDOWRUN() const { return POS("-v") + OPTSTART + POS("-h") == 1; }
};
CMDLINE SPLITCMDLINE(const std::vector<std::string> &args);

class USERINT {
public:
  SIGDATA *SIG = nullptr;         // the active catalogue, not owned
  std::unique_ptr<SIGDATA> SIG2;  // GTK 2 catalogue
  std::unique_ptr<SIGDATA> SIG3;  // GTK 3 catalogue
  XMLDATA PROJECT;
  REPDATA LIZLIST;
  uint32_t UIFLAGS = 0;
  int32_t WINW = 0;
  int32_t WINH = 0;
  uint32_t STARTCOLOR;
  std::string STARTDIR;
  GtkComboBox *COMBO = nullptr;
  GtkTextIter ITER{};
  GtkTextView *TEXTVIEW = nullptr;
  GtkTextBuffer *TEXTBUF = nullptr;

  // Run state beyond the model.
  std::vector<std::string> ARGS; // process arguments after the program name
  CMDLINE CMD;                   // the split command line
  std::string PROGDIR;           // folder of the running program
  bool DISPLAY = false;          // GTK could open a display
  bool FAILED = false;           // a read or write of this run failed
  FILE *TERMOUT = stdout;        // the terminal sink
  bool COLOURS = false;          // write colour escapes to TERMOUT

  // The writes of the run in progress (a generation or project-file run,
  // between BEGINWRITES and COMMITWRITES): WRITE_CODE stages each file, and
  // the commit makes them durable together and puts them in place. Once a
  // file is staged the log is held back until the commit, so each file's
  // report keeps its place among the other messages and tells what became
  // of the file.
  WRITEBATCH WRITES;
  int32_t WRITERUNS = 0; // open BEGINWRITES calls
  // What is held: a message of one of the log operations, or the report of
  // a staged file.
  enum : int32_t { LOG_CLR, LOG_RAUS, LOG_RAUSTOP, LOG_ROT, LOG_BLAU, LOG_FILE };
  struct HELDLOG {
    int32_t KIND;
    std::string TEXT; // the message, or the file's name
    size_t FILE;      // a staged file: its number in WRITES
  };
  std::vector<HELDLOG> HELD;

  USERINT();
  ~USERINT();
  USERINT(const USERINT &) = delete;
  USERINT &operator=(const USERINT &) = delete;

  // Run control.
  int32_t INIT();
  void LOAD(const std::string &filename, int32_t transfer);
  void WELCOME();
  int32_t BATCH();
  void SETCOLOR(uint32_t fg, uint32_t bg);
  void RESTORECOLOR();

  // Message log and prompts.
  void RAUSCLR(const std::string &text);
  void RAUS(const std::string &text, int32_t top = 0);
  void RAUSROT(const std::string &text);
  void RAUSBLAU(const std::string &text);
  std::string DOSTXT(const std::string &text) const;
  std::string FILENAME2UTF8(const std::string &name) const;
  int32_t NO(int32_t code, const std::string &name);
  void FOLDER(const std::string &path);
  int32_t ANTWORT(const std::string &question, const std::string &label1,
                  const std::string &label2, const std::string &label3);
  // The run's writes: BEGINWRITES opens a batch (calls nest), COMMITWRITES
  // closes the outermost one with FLUSHWRITES, which puts the staged files in
  // place and then gives the held log with each file's report ("Written" or
  // the red failure). A question flushes first, so it is never held back.
  void BEGINWRITES();
  void COMMITWRITES();
  void FLUSHWRITES();
  // Stage CODEBUF as fname into the open batch, its report held; false when
  // no batch is open or the file cannot be staged (nothing reported then).
  bool STAGECODE(const std::string &fname, bool keep);
  // A file that exists, or that the open batch will put in place.
  bool FILETAKEN(const std::string &fname) const;
  // For the log operations: true when the message (LOG_CLR ... LOG_BLAU) was
  // held back.
  bool HOLDLOG(int32_t kind, const std::string &text);

  // Window.
  void INITGUI();
  GdkPixbuf *READICON();
  void SET();
  void GET();
  void ENTRY_SET_TEXT(GObject *widget, const std::string &text);
  void LABEL_SET_MARKUP(GObject *widget, const std::string &text);
  // The window's own operations, started by its handlers: choose and load a
  // GUI-XML file; save the parameters into the project folder (project set)
  // or beside the program; show the readme and the command-line help.
  void LOADDIALOG();
  void SAVEPARAMETERS(bool project);
  void SHOWHELP();

  // Runs.
  void LOADLIZ();
  void GENBAS();
  void GENI18N();
  // One xgettext run over the files of the current folder matching pattern:
  // 0 when it succeeded (merge then becomes "--join-existing"), else its exit
  // status, or -1 when xgettext could not be started.
  int32_t XGET(const std::vector<std::string> &args, const std::string &pattern,
               std::string &merge);
  void AUSMISTEN(int32_t noconfirm);
  void GENPROJ();

private:
  void TERMPRINT(uint32_t fg, uint32_t bg, const std::string &text);
  void VIEWINSERT(const std::string &text, const char *tag);
};

// A run's batch of writes for the length of a scope: opened at its start,
// committed at its end (whichever way the run ends).
class WRITERUN {
public:
  explicit WRITERUN(USERINT &ui) : UI(ui) { UI.BEGINWRITES(); }
  ~WRITERUN() { UI.COMMITWRITES(); }
  WRITERUN(const WRITERUN &) = delete;
  WRITERUN &operator=(const WRITERUN &) = delete;

private:
  USERINT &UI;
};

// Help text (lines 1 to 37; the window shows it without the last line) and
// the version line.
std::string HELPTEXT(bool window);
std::string VERSIONLINE();
// The time-stamp line "yyyy-mm-dd, hh:mm" + LF.
std::string TIMESTAMPLINE();
