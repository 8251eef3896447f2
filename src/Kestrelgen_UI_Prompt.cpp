// Kestrelgen_UI_Prompt.cpp: ANTWORT, the one yes/no/cancel prompt: a dialog
// in a window run (shown by the window module), a line with red mnemonic
// letters and single keys in the terminal. Input that is not a terminal is
// read without discarding anything; its end answers Cancel (or the question's
// safe answer, which Enter also gives), so a prompt never waits for ever. A
// run that asks nothing (the watch mode) sets the answer beforehand.
#include "Kestrelgen.h"

#include "Kestrelgen_Platform.h"

#include <cctype>

int32_t USERINT::ANTWORT(const std::string &question, const std::string &label1,
                         const std::string &label2, const std::string &label3, int32_t safe,
                         const std::string &detail) {
  FLUSHWRITES(); // the log up to the question must be out first
  if (safe < 1 || safe > 3) safe = 0;
  if (!(UIFLAGS & TERMINAL) && TEXTBUF && WINOPS)
    return WINOPS->ASK(question, label1, label2, label3, safe, detail);

  // A question is shown also with "-q"; the answer that its caller prints is
  // not, so the question's line is ended here.
  struct LOUDLINE {
    USERINT &UI;
    const bool WAS;
    explicit LOUDLINE(USERINT &ui) : UI(ui), WAS(ui.LOUD) { UI.LOUD = true; }
    ~LOUDLINE() {
      if (UI.QUIET) UI.RAUS("\n");
      UI.LOUD = WAS;
    }
  } loud(*this);
  const std::string line = question + "? " + label1 + " | " + label2 + " | " + label3;
  std::string keys;
  size_t start = 0;
  for (size_t u = line.find('_'); u != std::string::npos; u = line.find('_', start)) {
    RAUS(line.substr(start, u - start));
    if (u + 1 >= line.size()) {
      start = line.size();
      break;
    }
    RAUSROT(line.substr(u + 1, 1));
    keys += static_cast<char>(std::tolower(static_cast<unsigned char>(line[u + 1])));
    start = u + 2;
  }

  if (AUTOANSWER) {
    RAUS(start < line.size() ? line.substr(start) : std::string());
    return AUTOANSWER;
  }

  KEYINPUT input; // key by key from a terminal, until the answer
  const bool raw = input.RAW();
  RAUS(start < line.size() ? line.substr(start) : std::string());

  int32_t answer = safe ? safe : 3;
  for (;;) {
    int c = input.READ();
    if (c < 0) break; // end of input: the safe answer, else Cancel
    if (raw && c == 4) break; // Ctrl+D: the end of the input
    if (raw && c == 3) { // Ctrl+C: Cancel
      answer = 3;
      break;
    }
    if (safe && (c == '\r' || c == '\n')) break; // Enter: the safe answer
    size_t at = keys.find(static_cast<char>(std::tolower(c)));
    if (c != 0 && at != std::string::npos) {
      answer = static_cast<int32_t>(at + 1);
      break;
    }
  }
  return answer;
}
