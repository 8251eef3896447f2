// Kestrelgen_Signals_Keywords.cpp: the keywords of FreeBASIC and the names of
// its run-time library's procedures. fbc refuses them as names of variables,
// parameters and procedures, so a generated parameter or object variable that
// would be one gets an underscore appended (window_), and a callback name that
// is one cannot be used at all.
#include "Kestrelgen.h"

#include <algorithm>

namespace {

// Lower case, sorted by byte value, as the compiler's own list has them.
const char *const KEYWORDS[] = {
    "__fastcall", "__thiscall", "abs", "abstract", "access", "acos", "alias", "allocate",
    "and", "andalso", "any", "append", "as", "asc", "asin", "asm", "atan2", "atn", "base",
    "beep", "bin", "binary", "bload", "boolean", "bsave", "byref", "byte", "byval", "call",
    "callocate", "case", "cast", "cbool", "cbyte", "cdbl", "cdecl", "chain", "chdir", "chr",
    "cint", "circle", "class", "clear", "clng", "clngint", "close", "cls", "color",
    "command", "common", "condbroadcast", "condcreate", "conddestroy", "condsignal",
    "condwait", "const", "constructor", "continue", "cos", "cptr", "cshort", "csign",
    "csng", "csrlin", "cubyte", "cuint", "culng", "culngint", "cunsg", "curdir", "cushort",
    "cva_arg", "cva_copy", "cva_end", "cva_start", "cvd", "cvi", "cvl", "cvlongint", "cvs",
    "cvshort", "data", "date", "deallocate", "declare", "defbyte", "defdbl", "defined",
    "defint", "deflng", "deflongint", "defshort", "defsng", "defstr", "defubyte", "defuint",
    "defulng", "defulongint", "defushort", "delete", "destructor", "dim", "dir", "do",
    "double", "draw", "dylibfree", "dylibload", "dylibsymbol", "dynamic", "else", "elseif",
    "encoding", "end", "endif", "enum", "environ", "eof", "eqv", "erase", "erfn", "erl",
    "ermn", "err", "error", "exec", "exepath", "exit", "exp", "explicit", "export",
    "extends", "extern", "field", "fix", "flip", "for", "frac", "fre", "freefile",
    "function", "get", "getjoystick", "getkey", "getmouse", "gosub", "goto", "hex", "if",
    "iif", "imageconvertrow", "imagecreate", "imagedestroy", "imageinfo", "imp",
    "implements", "import", "include", "inkey", "inp", "input", "instr", "instrrev", "int",
    "integer", "is", "kill", "lbound", "lcase", "left", "len", "let", "lib", "line", "loc",
    "local", "locate", "lock", "lof", "log", "long", "longint", "loop", "lpos", "lprint",
    "lset", "ltrim", "mid", "mkd", "mkdir", "mki", "mkl", "mklongint", "mks", "mkshort",
    "mod", "multikey", "mutexcreate", "mutexdestroy", "mutexlock", "mutexunlock", "name",
    "namespace", "new", "next", "not", "oct", "on", "open", "operator", "option", "or",
    "orelse", "out", "output", "overload", "paint", "palette", "pascal", "pcopy", "peek",
    "pmap", "point", "pointcoord", "pointer", "poke", "pos", "preserve", "preset", "print",
    "private", "procptr", "property", "protected", "pset", "ptr", "public", "put", "random",
    "randomize", "read", "reallocate", "redim", "rem", "reset", "restore", "resume",
    "return", "right", "rmdir", "rnd", "rset", "rtrim", "run", "sadd", "scope", "screen",
    "screencontrol", "screencopy", "screenevent", "screenglproc", "screeninfo",
    "screenlist", "screenlock", "screenptr", "screenres", "screenset", "screensync",
    "screenunlock", "seek", "select", "setdate", "setenviron", "setmouse", "settime", "sgn",
    "shared", "shell", "shl", "short", "shr", "sin", "single", "sizeof", "sleep", "space",
    "spc", "sqr", "static", "stdcall", "step", "stick", "stop", "str", "strig", "string",
    "strptr", "sub", "swap", "system", "tab", "tan", "then", "threadcall", "threadcreate",
    "threadwait", "time", "timer", "to", "trim", "type", "typeof", "ubound", "ubyte",
    "ucase", "uinteger", "ulong", "ulongint", "union", "unlock", "unsigned", "until",
    "ushort", "using", "va_first", "var", "varptr", "view", "virtual", "wait", "wbin",
    "wchr", "wend", "whex", "while", "width", "window", "windowtitle", "winput", "with",
    "woct", "write", "wspace", "wstr", "wstring", "xor", "zstring",};

// Not a keyword, but the compiler's own base type of every class: a
// parameter of that name (GtkObject's signals have one) would hide it.
const char *const BUILTINTYPE = "object";

} // namespace

bool FBKEYWORD(const std::string &name) {
  const std::string lower = FBLOWER(name);
  // Compared as the bytes they are (the order of the list), without copies.
  struct BYTEORDER {
    bool operator()(const char *a, const std::string &b) const { return b.compare(a) > 0; }
    bool operator()(const std::string &a, const char *b) const { return a.compare(b) < 0; }
  };
  return lower == BUILTINTYPE ||
         std::binary_search(std::begin(KEYWORDS), std::end(KEYWORDS), lower, BYTEORDER());
}

std::string FBPARNAME(const std::string &name) {
  return FBKEYWORD(name) ? name + "_" : name;
}
