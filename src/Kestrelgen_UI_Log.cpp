// Kestrelgen_UI_Log.cpp: the message log: the print operations with their two
// sinks (terminal in console colours, the window's message view with tags,
// reached through the window module), errors (on standard error in the
// terminal), the file-open and folder reports and the conversion of file
// names.
#include "Kestrelgen.h"

#include <unistd.h>

#include <cerrno>

namespace {

// Console palette index -> ANSI colour number (0 black ... 7 light grey).
const int ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The foreground alone: the terminal's own background stays, whatever it is.
std::string ESCAPE(uint32_t fg) {
  if (fg > 15) return "\x1b[39m";
  return "\x1b[" + std::to_string((fg > 7 ? 90 : 30) + ANSI[fg & 7]) + "m";
}

bool WINDOWSINK(const USERINT &ui) {
  return !(ui.UIFLAGS & TERMINAL) && ui.TEXTBUF != nullptr && ui.WINOPS != nullptr;
}

} // namespace

void USERINT::SETCOLOR(uint32_t fg, uint32_t) {
  if (!COLOURS) return;
  std::string e = ESCAPE(fg);
  std::fwrite(e.data(), 1, e.size(), TERMOUT);
}

void USERINT::RESTORECOLOR() {
  if (!COLOURS) return;
  std::fputs("\x1b[0m", TERMOUT);
  std::fflush(TERMOUT);
}

void USERINT::TERMPRINT(uint32_t fg, uint32_t bg, const std::string &text) {
  if (QUIET && !LOUD) return;
  SETCOLOR(fg, bg);
  std::string t = DOSTXT(text);
  if (!t.empty()) TERMLAST = t.back();
  std::fwrite(t.data(), 1, t.size(), TERMOUT);
  std::fflush(TERMOUT);
}

void USERINT::RAUSCLR(const std::string &text) {
  if (HOLDLOG(LOG_CLR, text)) return;
  if (!WINDOWSINK(*this)) {
    TERMPRINT(14, 0, "\n" + text);
    return;
  }
  WINOPS->SECTION(*this, text);
}

void USERINT::RAUS(const std::string &text, int32_t top) {
  if (HOLDLOG(top ? LOG_RAUSTOP : LOG_RAUS, text)) return;
  if (!WINDOWSINK(*this)) {
    TERMPRINT(STARTCOLOR & 0xFFFF, STARTCOLOR >> 16, text);
    return;
  }
  WINOPS->INSERT(*this, text, nullptr);
  WINOPS->SCROLL(*this, top);
}

void USERINT::RAUSROT(const std::string &text) {
  if (HOLDLOG(LOG_ROT, text)) return;
  if (!WINDOWSINK(*this)) TERMPRINT(12, 0, text);
  else WINOPS->INSERT(*this, text, "red_fg");
}

void USERINT::RAUSBLAU(const std::string &text) {
  if (HOLDLOG(LOG_BLAU, text)) return;
  if (!WINDOWSINK(*this)) TERMPRINT(11, 0, text);
  else WINOPS->INSERT(*this, text, "blue_fg");
}

void USERINT::RAUSERR(const std::string &text) {
  if (HOLDLOG(LOG_ERR, text)) return;
  if (WINDOWSINK(*this)) {
    WINOPS->INSERT(*this, text, "red_fg");
    return;
  }
  // What stands on standard output comes first; the error line is whole in
  // its colour.
  std::fflush(TERMOUT);
  const std::string t = DOSTXT(text);
  const size_t body = t.size() - (!t.empty() && t.back() == '\n' ? 1 : 0);
  if (ERRCOLOURS) std::fputs(ESCAPE(12).c_str(), TERMERR);
  std::fwrite(t.data(), 1, body, TERMERR);
  if (ERRCOLOURS) std::fputs("\x1b[0m", TERMERR);
  std::fwrite(t.data() + body, 1, t.size() - body, TERMERR);
  std::fflush(TERMERR);
}

std::string USERINT::DOSTXT(const std::string &text) const { return text; }

std::string USERINT::FILENAME2UTF8(const std::string &name) const {
  gsize written = 0;
  gchar *utf8 = g_filename_to_utf8(name.c_str(), -1, nullptr, &written, nullptr);
  if (!utf8 || written == 0) {
    g_free(utf8);
    return T("Unknown file name");
  }
  std::string r(utf8, written);
  g_free(utf8);
  return r;
}

int32_t USERINT::NO(int32_t code, const std::string &name, const std::string &prefix) {
  if (code != 0) {
    RAUSERR(prefix + FILENAME2UTF8(name) + T(" >> Cannot open file") +
            (code > 0 && code != 1 ? ": " + std::string(g_strerror(code)) : "!") + "\n");
  } else {
    RAUSBLAU(FILENAME2UTF8(name));
  }
  return code;
}

void USERINT::NOTYET(const std::string &name) {
  RAUS(FILENAME2UTF8(name) + " >> " + T("not there yet (new)") + "\n");
}

void USERINT::FOLDER(const std::string &path) {
  std::string shown = (UIFLAGS & WINDOW) ? FILENAME2UTF8(path) : path;
  if (path.empty() || chdir(path.c_str()) != 0) {
    const int err = path.empty() ? ENOENT : errno;
    RAUSERR(T("Cannot open folder") + " " + shown + ": " + g_strerror(err) + "\n");
  } else {
    RAUS(T("Folder") + " ");
    RAUSBLAU(shown + "\n");
  }
}
