// Kestrelgen_UI_Prompt.cpp: ANTWORT, the one yes/no/cancel prompt: a dialog
// in a window run (shown by the window module), a line with red mnemonic
// letters and single keys in the terminal. Input that is not a terminal is
// read without discarding anything; its end, like Enter, gives the answer the
// line shows in brackets (the question's safe answer, else Cancel), so a
// prompt never waits for ever. A run that asks nothing (the watch mode) sets
// the answer beforehand.
#include "Kestrelgen.h"

#include "Kestrelgen_Platform.h"

#include <algorithm>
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
  // Every question: a blank before it (unless it starts a line), its
  // answers, and the one that Enter gives in brackets: the safe one, else
  // Cancel, which the end of the input gives too.
  const int32_t given = safe ? safe : 3;
  std::string last = label3, tail;
  while (!last.empty() && (last.back() == '\n' || last.back() == ' ')) {
    tail.insert(tail.begin(), last.back());
    last.pop_back();
  }
  std::string shown = given == 1 ? label1 : given == 2 ? label2 : last;
  shown.erase(std::remove(shown.begin(), shown.end(), '_'), shown.end());
  const size_t lead = question.find_first_not_of(' ');
  const std::string asked = lead == std::string::npos ? std::string() : question.substr(lead);
  const bool linestart = TERMLAST == '\n' || TERMLAST == ' ';
  const std::string line = (linestart ? "" : " ") + asked + "? " + label1 + " | " + label2 + " | " +
                           last + " [" + shown + "]" + tail;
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

  int32_t answer = given;
  for (;;) {
    int c = input.READ();
    if (c < 0) break; // end of input: the safe answer, else Cancel
    if (raw && c == 4) break; // Ctrl+D: the end of the input
    if (raw && c == 3) { // Ctrl+C: Cancel
      answer = 3;
      break;
    }
    if (c == '\r' || c == '\n') break; // Enter: the answer in brackets
    size_t at = keys.find(static_cast<char>(std::tolower(c)));
    if (c != 0 && at != std::string::npos) {
      answer = static_cast<int32_t>(at + 1);
      break;
    }
  }
  return answer;
}
