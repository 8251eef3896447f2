// Kestrelgen_UI_Writes.cpp: the run's batch of writes. A generation or
// project-file run stages every file it writes; at its end the files are made
// durable together (one sync, not one per file) and moved into place, and
// only then is each reported, "Written" or in red. The log of the run is held
// back from the first staged file to the commit, so the messages keep their
// order and every report tells the truth.
#include "Kestrelgen.h"

#include <cerrno>

void USERINT::BEGINWRITES() { ++WRITERUNS; }

bool USERINT::STAGECODE(const std::string &fname, bool keep) {
  if (WRITERUNS == 0 || !WRITES.STAGE(fname, CODEBUF, keep)) return false;
  HELD.push_back({LOG_FILE, fname, WRITES.SIZE() - 1, keep});
  return true;
}

bool USERINT::FILETAKEN(const std::string &fname) const {
  // In a run the folder is listed once; outside one each test asks anew.
  return WRITERUNS > 0 ? WRITES.TAKEN(fname) : FILEEXISTS(fname);
}

bool USERINT::HOLDLOG(int32_t kind, const std::string &text) {
  if (WRITERUNS == 0 || HELD.empty()) return false;
  HELD.push_back({kind, text, 0});
  return true;
}

void USERINT::COMMITWRITES() {
  if (WRITERUNS > 0 && --WRITERUNS == 0) FLUSHWRITES();
}

void USERINT::FLUSHWRITES() {
  if (HELD.empty()) return;
  std::vector<int> errors;
  const std::vector<bool> done = WRITES.COMMIT(&errors);
  // Files kept that another run on the project put in place meanwhile: said
  // once, at the end, not file by file.
  int32_t lost = 0;
  std::vector<HELDLOG> held;
  held.swap(HELD);
  for (const HELDLOG &h : held) {
    switch (h.KIND) {
    case LOG_CLR: RAUSCLR(h.TEXT); break;
    case LOG_RAUS: RAUS(h.TEXT); break;
    case LOG_RAUSTOP: RAUS(h.TEXT, 1); break;
    case LOG_ROT: RAUSROT(h.TEXT); break;
    case LOG_BLAU: RAUSBLAU(h.TEXT); break;
    case LOG_ERR: RAUSERR(h.TEXT); break;
    case LOG_FILE:
      if (done[h.FILE]) {
        RAUS(T("File") + " ");
        NO(0, h.TEXT);
        RAUS(" >> " + T("Written") + "!\n");
      } else if (errors[h.FILE] == EEXIST && h.KEEP) {
        ++lost;
      } else {
        // Nothing of it is in place: the report of a file that cannot be
        // opened, with the reason.
        NO(errors[h.FILE] ? errors[h.FILE] : 1, h.TEXT, T("File") + " ");
        FAILED = true;
      }
      break;
    }
  }
  if (lost) {
    RAUSERR(T("Another run on this project has written files meanwhile; they are left as it wrote them") +
            ": " + std::to_string(lost) + "\n");
    FAILED = true;
  }
}
