// Kestrelgen_Signals.h: the signal catalogues SIGDATA read from the signal
// definition files, the choice of a definition for a signal and a class
// (FIND), and the callback text built from it (GENHANDLER, GENPARLIST).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "Kestrelgen_RepData.h"

class USERINT;

class SIGDATA : public REPDATA {
public:
  SIGDATA() = default;
  SIGDATA(USERINT &owner, const std::string &filename);

  static std::string READNAME(FILE *file);
  static std::string READTYP(FILE *file);
  static std::string READPAR(FILE *file);
  static void CHECKMINUS(std::string &text);

  // The definition reference (4 bytes) for a signal emitted by a class.
  std::string FIND(const std::string &cls, std::string signal) const;
};

// FIND on the active catalogue of ui; the reference 0 when there is none.
std::string FINDSIGNAL(const USERINT &ui, const std::string &cls,
                       const std::string &signal);
std::string GENHANDLER(const USERINT &ui, const std::string &name);
std::string GENPARLIST(const std::string &pairs, const std::string &prefix);
