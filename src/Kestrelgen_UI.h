// Kestrelgen_UI.h: the application object USERINT: run control, message log,
// prompts, the window glue and the runs (sources, translation template,
// clean-up, project files) that both run modes start.
#pragma once

#include <glib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Kestrelgen_Files.h"
#include "Kestrelgen_RepData.h"
#include "Kestrelgen_Xml.h"
#include "kelto/Kestrelgen_kelto.h"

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

// What the command line asks for: the GUI-XML file name and the options,
// or why it cannot be used.
struct CMDLINE {
  std::string FILENAME; // the GUI-XML file name as given ("" for none)
  std::string OPTIONS;  // the one-letter options given, each once ("xA");
                        // the long ones as their letter ("--watch": 'w')
  bool WINDOWOPT = false; // "--window": the window, with the file loaded
  enum COLORMODE { COLOR_AUTO, COLOR_ALWAYS, COLOR_NEVER } COLOR = COLOR_AUTO;
  // What is wrong with the command line ("" when nothing): an unknown option,
  // a second file name, a bad value. Nothing else is set then.
  std::string ERROR;
  bool HAS(const char *option) const; // a one-letter option: "-x"
  // A window run: no file name or "--window", and neither "-v" nor "-h".
  bool WINDOWRUN() const {
    return ERROR.empty() && (FILENAME.empty() || WINDOWOPT) && !HAS("-v") && !HAS("-h");
  }
  // Why a terminal run cannot go on with these options ("" when it can):
  // the watch mode "-w" asks no questions, so "-n" and "-a" are refused
  // with it.
  std::string REFUSAL() const;
  // For the split: one word taken as the file name, or as a long option.
  void TAKEFILE(const std::string &word);
  void TAKELONG(const std::string &word);
};
CMDLINE SPLITCMDLINE(const std::vector<std::string> &args);
// Apply "-g", "-G", "-i", "-I", "-t" and "-T", in this order, to the bits of
// a project model after its load.
void APPLYOPTIONS(const CMDLINE &cmd, uint32_t &flags);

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
  TEXTITER ITER{};
  GtkTextView *TEXTVIEW = nullptr;
  GtkTextBuffer *TEXTBUF = nullptr;

  // Run state beyond the model.
  std::vector<std::string> ARGS; // process arguments after the program name
  CMDLINE CMD;                   // the split command line
  std::string PROGDIR;           // folder of the running program
  bool DISPLAY = false;          // GTK could open a display
  bool FAILED = false;           // a read or write of this run failed
  int32_t EXITCODE = 0;          // set: the exit code (2: no window definition)
  const WINDOWOPS *WINOPS = nullptr; // the window module, once loaded
  FILE *TERMOUT = stdout;        // the terminal sink
  FILE *TERMERR = stderr;        // the terminal sink of errors
  bool COLOURS = false;          // write colour escapes to TERMOUT
  bool ERRCOLOURS = false;       // and to TERMERR
  bool QUIET = false;            // "-q": only errors and the results lines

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
  enum : int32_t { LOG_CLR, LOG_RAUS, LOG_RAUSTOP, LOG_ROT, LOG_BLAU, LOG_ERR, LOG_FILE };
  struct HELDLOG {
    int32_t KIND;
    std::string TEXT; // the message, or the file's name
    size_t FILE;      // a staged file: its number in WRITES
    bool KEEP = false; // and whether it never replaces a file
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
  // Colours on or off by "--color" (auto: on a terminal, not TERM=dumb nor
  // NO_COLOR).
  void SETCOLOURS(int32_t mode);
  // A command line that cannot be used: "Kestrelgen: " + error and the hint
  // to "-h" on standard error, exit code 2. False when error is empty.
  bool USAGEERROR(const std::string &error);
  void SETCOLOR(uint32_t fg, uint32_t bg);
  void RESTORECOLOR();

  // Message log and prompts.
  void RAUSCLR(const std::string &text);
  void RAUS(const std::string &text, int32_t top = 0);
  void RAUSROT(const std::string &text);
  void RAUSBLAU(const std::string &text);
  // An error: in red, in the terminal on standard error (the report stays on
  // standard output), the whole text in one colour.
  void RAUSERR(const std::string &text);
  // Set while the results lines are printed: "-q" lets them through.
  bool LOUD = false;
  std::string DOSTXT(const std::string &text) const;
  std::string FILENAME2UTF8(const std::string &name) const;
  // code: 0 opened; 1 not opened; any other an errno value, the reason shown.
  // prefix: put before the name of a failed one ("File ").
  int32_t NO(int32_t code, const std::string &name, const std::string &prefix = "");
  // A file a new project does not have yet (settings, main program): said
  // plainly, as nothing is wrong.
  void NOTYET(const std::string &name);
  void FOLDER(const std::string &path);
  // safe: the answer (1 to 3) that Enter and the end of the input give in
  // the terminal and the window's default button (0: none; Enter is passed
  // over and the end of the input answers Cancel). detail: the window's
  // dialog shows it as its text (the terminal has it on the lines before).
  int32_t ANTWORT(const std::string &question, const std::string &label1,
                  const std::string &label2, const std::string &label3, int32_t safe = 0,
                  const std::string &detail = std::string());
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

  // Window. The core's side: load the window module and open GTK on the
  // display (report: say why not, in a window run), build the window
  // definition (false after the builder's message, exit code 2), run it.
  bool OPENDISPLAY(bool report);
  bool BUILDWINDOW();
  void RUNWINDOW();
  // Through the module's table (nothing happens without the module).
  void INITGUI();
  void SET();
  void GET();
  // Defined in the module and called only there.
  GdkPixbuf *READICON();
  void ENTRY_SET_TEXT(GObject *widget, const std::string &text);
  void LABEL_SET_MARKUP(GObject *widget, const std::string &text);
  // The window's own operations, started by its handlers: choose and load a
  // GUI-XML file (in the module); save the parameters into the project
  // folder (project set) or beside the program; show the readme and the
  // command-line help.
  void LOADDIALOG();
  void SAVEPARAMETERS(bool project);
  void SHOWHELP();

  // Runs.
  void LOADLIZ();
  void GENBAS();
  void GENI18N();
  // One xgettext run over the files of the current folder matching pattern:
  // 0 when it succeeded (merge then becomes "--join-existing"), else its exit
  // status, -1 when xgettext could not be started, -2 when the folder could
  // not be listed (then it does not run). found: whether any file matched.
  int32_t XGET(const std::vector<std::string> &args, const std::string &pattern,
               std::string &merge, bool *found = nullptr);
  void AUSMISTEN(int32_t noconfirm);
  void GENPROJ();

  // Watch mode ("-w"): after the terminal run, every save of the GUI-XML
  // file runs the load, the analysis and the batch steps again, until
  // Ctrl+C (or SIGTERM, SIGHUP); standard input is never read. Returns what
  // INIT returns (0).
  int32_t WATCH();
  // Not 0: ANTWORT shows its question and takes this answer without
  // reading a key (the watch mode asks nothing).
  int32_t AUTOANSWER = 0;
  // The load takes the layout options of the command line ("-t", "-g",
  // "-i" and their capitals) before its scan, so that the report analyses
  // the folder the run writes to: in every terminal run, and in a window run
  // for the file of "--window FILE".
  bool LOADOPTIONS = false;

  // Dry run ("-d"): every step runs, and nothing is written, renamed or
  // deleted. WRITE_CODE and the deletion of callback files consult DRYRUN;
  // the writer says what would be written and shows, for a file that would
  // be replaced, the diff against the file on disk.
  bool DRYRUN = false;
  bool DRYWRITE(const std::string &fname, const std::string &data, bool keep);
  // The kelto folder that a run would create, and the translation template
  // a run would make.
  void DRYFOLDER(const std::string &folder);
  void DRYI18N();

private:
  void TERMPRINT(uint32_t fg, uint32_t bg, const std::string &text);
  // The last byte printed to the terminal ('\n' before the first): a
  // question starts with a blank unless it starts a line.
  char TERMLAST = '\n';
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

// One line of a unified diff: kind '@' (a hunk's head, whole in TEXT), ' '
// (context), '-' (old), '+' (new) or a backslash ("No newline at end of file"),
// and the line without its line end.
struct DIFFLINE {
  char KIND;
  std::string TEXT;
};
// The unified diff that turns oldtext into newtext, with three lines of
// context (empty when the two are equal); without its two file lines.
std::vector<DIFFLINE> UNIFIEDDIFF(const std::string &oldtext, const std::string &newtext);

// Help text (the window's without its last empty line), the version line
// "compiled: ..." and the whole text of "-v": name and version, the version
// line, copyright and licence.
std::string HELPTEXT(bool window);
std::string VERSIONLINE();
std::string VERSIONTEXT();
// The time-stamp line "yyyy-mm-dd, hh:mm" + LF.
std::string TIMESTAMPLINE();
