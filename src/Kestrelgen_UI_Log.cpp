// Kestrelgen_UI_Log.cpp: the message log: the print operations with their two
// sinks (terminal in console colours, the window's message view with tags,
// reached through the window module), the file-open and folder reports and
// the conversion of file names.
#include "Kestrelgen.h"

#include <unistd.h>

namespace {

// Console palette index -> ANSI colour number (0 black ... 7 light grey).
const int ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string ESCAPE(uint32_t fg, uint32_t bg) {
  std::string s = "\x1b[";
  if (fg > 15) s += "39";
  else s += std::to_string((fg > 7 ? 90 : 30) + ANSI[fg & 7]);
  s += ';';
  if (bg > 15) s += "49";
  else s += std::to_string((bg > 7 ? 100 : 40) + ANSI[bg & 7]);
  return s + 'm';
}

bool WINDOWSINK(const USERINT &ui) {
  return !(ui.UIFLAGS & TERMINAL) && ui.TEXTBUF != nullptr && ui.WINOPS != nullptr;
}

} // namespace

void USERINT::SETCOLOR(uint32_t fg, uint32_t bg) {
  if (!COLOURS) return;
  std::string e = ESCAPE(fg, bg);
  std::fwrite(e.data(), 1, e.size(), TERMOUT);
}

void USERINT::RESTORECOLOR() {
  if (!COLOURS) return;
  std::fputs("\x1b[0m", TERMOUT);
  std::fflush(TERMOUT);
}

void USERINT::TERMPRINT(uint32_t fg, uint32_t bg, const std::string &text) {
  SETCOLOR(fg, bg);
  std::string t = DOSTXT(text);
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

int32_t USERINT::NO(int32_t code, const std::string &name) {
  if (code != 0) {
    RAUSROT(FILENAME2UTF8(name));
    RAUS(T(" >> Cannot open file") + "!\n");
  } else {
    RAUSBLAU(FILENAME2UTF8(name));
  }
  return code;
}

void USERINT::FOLDER(const std::string &path) {
  std::string shown = (UIFLAGS & WINDOW) ? FILENAME2UTF8(path) : path;
  if (path.empty() || chdir(path.c_str()) != 0) {
    RAUS(T("Cannot open folder") + " ");
    RAUSROT(shown + "\n");
  } else {
    RAUS(T("Folder") + " ");
    RAUSBLAU(shown + "\n");
  }
}
