// Kestrelgen_Xml_Version.cpp: the GTK version that the generated program
// requires: its number (GTKVERS), its normalised text (GTKVERSSTR), both
// raised to the minimum 2.8, and the choice of the signal catalogue by it.
#include "Kestrelgen.h"

#include <algorithm>

namespace {

// The four parts of a version text, raised to at least 2.8.
void VERSPARTS(const std::string &text, uint32_t part[4]) {
  for (int i = 0; i < 4; ++i) part[i] = 0;
  size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    size_t end = text.find_first_of(" .\t", pos);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    // The integer at the start of the piece (sign and digits), modulo 256.
    size_t k = pos;
    bool negative = false;
    if (k < end && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
    uint32_t value = 0;
    for (; k < end && text[k] >= '0' && text[k] <= '9'; ++k)
      value = (value * 10 + static_cast<uint32_t>(text[k] - '0')) & 255u;
    part[i] = negative ? (256u - value) & 255u : value;
    if (end == pos || last) break;
    pos = end + 1;
  }
  if (part[0] < 2 || (part[0] == 2 && part[1] < 8)) {
    part[0] = 2;
    part[1] = 8;
    part[2] = part[3] = 0;
  }
}

} // namespace

uint32_t XMLDATA::GTKVERS(const std::string &text) {
  uint32_t p[4];
  VERSPARTS(text, p);
  return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

std::string XMLDATA::GTKVERSSTR(const std::string &text, const std::string &sep,
                                int32_t minimum) {
  uint32_t p[4];
  VERSPARTS(text, p);
  std::string r = std::to_string(p[0]);
  for (int i = 1; i < 4; ++i) {
    bool later = false;
    for (int j = i; j < 4; ++j) later = later || p[j] != 0;
    if (later || i + 1 <= minimum) r += sep + std::to_string(p[i]);
  }
  return r;
}

void XMLDATA::CHOOSECATALOGUE(bool required, const std::string &version) {
  if (!UI) return;
  uint32_t v = 0;
  if (!GTKVERSION.empty()) v = GTKVERS(GTKVERSION);
  if (required) v = std::max(v, GTKVERS(version));
  // libglade is GTK 2 only, whatever version is asked for.
  const bool gtk3 = v >= GTKVERS("3.0") && FORMAT != XMLFORMAT::LIBGLADE;
  UI->SIG = gtk3 ? UI->SIG3.get() : UI->SIG2.get();
}

namespace {
// The higher of the version asked for and the file's requirement.
std::string ASKED(const std::string &gtkversion, const std::string &requires) {
  if (gtkversion.empty()) return requires;
  if (!requires.empty() && XMLDATA::GTKVERS(requires) > XMLDATA::GTKVERS(gtkversion))
    return requires;
  return gtkversion;
}
} // namespace

std::string XMLDATA::EFFECTIVEGTK() const {
  return GTK3REFUSED() ? "" : ASKED(GTKVERSION, REQUIRES);
}

bool XMLDATA::GTK3REFUSED() const {
  const std::string asked = ASKED(GTKVERSION, REQUIRES);
  return FORMAT == XMLFORMAT::LIBGLADE && !asked.empty() && GTKVERS(asked) >= GTKVERS("3.0");
}
