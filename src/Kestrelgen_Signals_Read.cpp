// Kestrelgen_Signals_Read.cpp: reading a signal definition file into a
// SIGDATA catalogue. The readers pick three markers per definition out of the
// byte stream (the heading 'The "name" signal', the word user_function after
// the return type, the parenthesised parameter list) and ignore all other
// text; line ends count as white space, so LF and CR LF files read the same.
#include "Kestrelgen.h"

#include <cstring>

namespace {

// The next byte of the file, EOF at its end.
inline int NEXT(SIGTEXT &file) {
  return file.AT < file.END ? static_cast<unsigned char>(*file.AT++) : EOF;
}

// The last bytes read, to tell when they end with a marker (a text constant
// of N - 1 bytes). It keeps them in a buffer of its own, twice the marker's
// length, so each byte costs the same whatever came before.
template <size_t N> class TAIL {
  static constexpr size_t M = N - 1;
  static_assert(M > 0, "a marker holds at least one byte");

public:
  explicit TAIL(const char (&marker)[N]) : marker_(marker) {}
  // Adds a byte; true when the bytes added end with the marker.
  bool ADD(char c) {
    if (n_ == sizeof bytes_) {
      std::memmove(bytes_, bytes_ + n_ - (M - 1), M - 1);
      n_ = M - 1;
    }
    bytes_[n_++] = c;
    return c == marker_[M - 1] && n_ >= M && std::memcmp(bytes_ + n_ - M, marker_, M) == 0;
  }

private:
  const char *marker_;
  char bytes_[2 * M];
  size_t n_ = 0;
};

// Reads on until the bytes just read equal marker; false at the end of the
// file.
template <size_t N> bool SKIPTO(SIGTEXT &file, const char (&marker)[N]) {
  const void *at = memmem(file.AT, static_cast<size_t>(file.END - file.AT), marker, N - 1);
  file.AT = at ? static_cast<const char *>(at) + (N - 1) : file.END;
  return at != nullptr;
}

bool ISLETTERDIGIT(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_';
}

bool ISSPACE(int c) { return c == ' ' || (c >= 9 && c <= 12); }

} // namespace

void SIGDATA::CHECKMINUS(std::string &text) {
  for (char &c : text)
    if (c == '-') c = '_';
}

std::string SIGDATA::READNAME(SIGTEXT &file) {
  if (!SKIPTO(file, "The \"")) return "";
  const void *quote = std::memchr(file.AT, '"', static_cast<size_t>(file.END - file.AT));
  if (!quote) {
    file.AT = file.END;
    return "";
  }
  std::string name(file.AT, static_cast<const char *>(quote));
  file.AT = static_cast<const char *>(quote) + 1;
  if (!SKIPTO(file, " signal")) return "";
  CHECKMINUS(name);
  return name;
}

std::string SIGDATA::READTYP(SIGTEXT &file) {
  std::string type, suffix;
  type.reserve(32);
  TAIL<sizeof " user_function"> tail(" user_function");
  for (int c; (c = NEXT(file)) != EOF;) {
    int cmp = c;
    if (c >= 9 && c <= 12) {
      cmp = ' ';
    } else if (c == '*') {
      suffix += " PTR";
      cmp = ' ';
    } else if (c == '-') {
      type += '_';
      cmp = '_';
    } else if (ISLETTERDIGIT(c)) {
      type += static_cast<char>(c);
    }
    if (tail.ADD(static_cast<char>(cmp))) {
      type.erase(type.size() >= 13 ? type.size() - 13 : 0);
      if (type == "void") return "";
      CHECKMINUS(type);
      return type + suffix;
    }
  }
  return "";
}

std::string SIGDATA::READPAR(SIGTEXT &file) {
  const void *open = std::memchr(file.AT, '(', static_cast<size_t>(file.END - file.AT));
  if (!open) {
    file.AT = file.END;
    return "";
  }
  file.AT = static_cast<const char *>(open) + 1;
  enum { START, INWORD, AFTERWORD } state = START;
  std::string list, words, suffix;
  list.reserve(256);
  words.reserve(64);
  for (int c; (c = NEXT(file)) != EOF;) {
    if (ISSPACE(c)) {
      // The whole run of white space (the prototypes' indentation) at once.
      while (file.AT < file.END && ISSPACE(*file.AT)) ++file.AT;
      if (state == INWORD) state = AFTERWORD;
    } else if (c == '*') {
      suffix += " PTR";
      state = AFTERWORD;
    } else if (ISLETTERDIGIT(c) || c == '-') {
      // The whole run of word bytes at once.
      if (state == AFTERWORD) words += ' ';
      const char *from = file.AT - 1;
      while (file.AT < file.END && (ISLETTERDIGIT(*file.AT) || *file.AT == '-')) ++file.AT;
      const size_t at = words.size();
      words.append(from, file.AT);
      for (size_t i = at; i < words.size(); ++i)
        if (words[i] == '-') words[i] = '_';
      state = INWORD;
    } else if (c == ',' || c == ')') {
      size_t blank = words.rfind(' ');
      if (blank != std::string::npos) {
        list.append(words, 0, blank);
        list += suffix;
        list += '\t';
        list.append(words, blank + 1, std::string::npos);
      } else {
        list += words;
        list += "\tuser_data";
      }
      if (c == ')') return list;
      list += '\t';
      words.clear();
      suffix.clear();
      state = START;
    }
  }
  return "";
}

SIGFILE SIGDATA::READDEFS(const std::string &filename) {
  SIGFILE defs;
  std::string text;
  defs.READ = READFILE(filename, text);
  SIGTEXT file{text.data(), text.data() + text.size()};
  while (file.AT < file.END) {
    std::string name = READNAME(file);
    if (name.empty()) break;
    std::string type = READTYP(file);
    defs.DEFS.emplace_back(std::move(name), type + '\t' + READPAR(file));
  }
  if (defs.READ) READCLASSFILE(CLASSFILE(filename), defs.CLASSES);
  return defs;
}

SIGDATA::SIGDATA(USERINT &owner, const std::string &filename)
    : SIGDATA(owner, filename, READDEFS(filename)) {}

SIGDATA::SIGDATA(USERINT &owner, const std::string &filename, SIGFILE defs) {
  if (owner.NO(defs.READ ? 0 : OPENERROR(filename), filename) != 0) {
    owner.FAILED = true;
    return;
  }
  int32_t refused = 0;
  for (const auto &def : defs.DEFS) {
    if (const char *msg = ADD(def.first, def.second, 1)) {
      owner.RAUS("\n");
      owner.RAUSROT(msg);
      owner.RAUS(" " + def.first);
      ++refused;
    }
  }
  if (refused) owner.RAUS("\n");
  owner.RAUS(" >> " + std::to_string(AZ()) + " " + T("definitions found") + "!\n");
  CLASSES = std::move(defs.CLASSES);
}
