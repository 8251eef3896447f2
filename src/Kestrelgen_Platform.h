// Kestrelgen_Platform.h: what the terminal program does differently on each
// system it runs on: the command line, the console (colours, key prompts),
// file identity, the programs it starts, the watch of a file's folder, the
// requests to stop a watch, the user's settings folder and the window's
// availability. Kestrelgen_Platform_Posix.cpp holds Linux's side,
// Kestrelgen_Platform_Windows.cpp (with Kestrelgen_Files_Windows.cpp)
// Windows's; the rest of the program is the same on both.
#pragma once

#include <glib.h>

#include <cstdint>
#include <string>
#include <vector>

// The system's name in the version line.
#ifdef _WIN32
#define KESTRELGEN_SYSTEM "WINDOWS"
#else
#define KESTRELGEN_SYSTEM "LINUX"
#endif

// The arguments after the program's name, as UTF-8 (on Windows from the
// wide command line, and with "\" in file names turned into "/").
std::vector<std::string> COMMANDLINE(int argc, char **argv);
// Start-up of the standard streams: on Windows binary (a "\n" is written as
// it is) and, on a console, colour escapes switched on.
void CONSOLESETUP();
// Whether this system has the program's window (Linux only, for now).
bool WINDOWAVAILABLE();
// Whether a and b name the same file or folder (with folders set: the same
// folder), by the system's file identity.
bool SAMEFILE(const std::string &a, const std::string &b, bool folders);
// The name to start a program by: name itself where the spawn searches the
// PATH, else its full file name there (name when it is not found, so the
// spawn's own error says so).
std::string SPAWNPROGRAM(const std::string &name);
// Whether a program of that name can be started: on Linux the spawn's own
// search answers (true here), on Windows whether the PATH has it.
bool SPAWNFINDS(const std::string &name);
// The exit code of a finished child from g_spawn_sync's wait status
// (128 + the signal for one that a signal ended).
int32_t EXITSTATUS(int status);
#ifdef _WIN32
// Whether the drive of name (a full name) keeps a Recycle Bin, where the
// clean-up moves a file (TRASHFILE); Linux's trash is found by GIO.
bool HASTRASH(const std::string &name);
#endif

// Single key presses from standard input while the object lives: a terminal
// or console is switched to unbuffered input without echo (and back);
// other input is read as it comes.
class KEYINPUT {
public:
  KEYINPUT();
  ~KEYINPUT();
  KEYINPUT(const KEYINPUT &) = delete;
  KEYINPUT &operator=(const KEYINPUT &) = delete;
  bool RAW() const { return RAWMODE; } // input comes key by key
  int READ();                          // one byte, -1 at the end of input

private:
  bool RAWMODE = false;
  void *SAVED = nullptr; // the terminal's settings before
};

// Calls saved(data) on the default main context whenever the file base in
// folder has been written and closed, or another file renamed onto it.
// ERROR is 0, or why the folder cannot be watched (an errno value).
class FILEWATCH {
public:
  using SAVED = void (*)(void *data);
  FILEWATCH(const std::string &folder, const std::string &base, SAVED saved, void *data);
  ~FILEWATCH();
  FILEWATCH(const FILEWATCH &) = delete;
  FILEWATCH &operator=(const FILEWATCH &) = delete;
  int ERROR = 0;

  struct STATE;

private:
  STATE *S = nullptr;
};

// Calls stop(data) on the default main context when the user asks the
// program to end (Ctrl+C, SIGTERM, SIGHUP; Ctrl+Break or closing the console
// on Windows), while the object lives.
class STOPREQUESTS {
public:
  STOPREQUESTS(GSourceFunc stop, gpointer data);
  ~STOPREQUESTS();
  STOPREQUESTS(const STOPREQUESTS &) = delete;
  STOPREQUESTS &operator=(const STOPREQUESTS &) = delete;

private:
  std::vector<guint> SOURCES;
  void (*TTIN)(int) = nullptr;
};

// Whether the default settings live in the user's settings folder even
// beside the executable (Windows: a program's folder is not the user's).
bool DEFAULTSAPART();
