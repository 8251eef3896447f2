// Kestrelgen_Signals_Keywords.cpp: the reserved words of FreeBASIC that the
// parameter names of GTK's signals may hit (window, time, string, type ...).
// fbc refuses them as parameter names, so a callback gets such a parameter
// with an underscore appended (window_).
#include "Kestrelgen.h"

#include <algorithm>
#include <cctype>

namespace {

// Keywords and built-in procedures of FreeBASIC, in upper case, sorted.
const char *const KEYWORDS[] = {
    "ABS", "ACCESS", "ACOS", "ALIAS", "ALLOCATE", "AND", "ANDALSO", "ANY", "APPEND", "AS",
    "ASC", "ASIN", "ASM", "ASSERT", "ATAN2", "ATN", "BASE", "BEEP", "BIN", "BINARY", "BIT",
    "BITRESET", "BITSET", "BLOAD", "BOOLEAN", "BSAVE", "BYREF", "BYTE", "BYVAL", "CALL",
    "CALLOCATE", "CASE", "CAST", "CBYTE", "CDBL", "CDECL", "CHAIN", "CHDIR", "CHR", "CINT",
    "CIRCLE", "CLASS", "CLEAR", "CLNG", "CLNGINT", "CLOSE", "CLS", "COLOR", "COMMAND",
    "COMMON", "CONST", "CONSTRUCTOR", "CONTINUE", "COS", "CPTR", "CSHORT", "CSIGN", "CSNG",
    "CSRLIN", "CUBYTE", "CUINT", "CULNG", "CULNGINT", "CUNSG", "CURDIR", "CUSHORT", "CVD",
    "CVI", "CVL", "CVLONGINT", "CVS", "CVSHORT", "DATA", "DATE", "DEALLOCATE", "DECLARE",
    "DEFBYTE", "DEFDBL", "DEFINE", "DEFINED", "DEFINT", "DEFLNG", "DEFLONGINT", "DEFSHORT",
    "DEFSNG", "DEFSTR", "DEFUBYTE", "DEFUINT", "DEFULONGINT", "DEFUSHORT", "DELETE",
    "DESTRUCTOR", "DIM", "DIR", "DO", "DOUBLE", "DRAW", "DYNAMIC", "ELSE", "ELSEIF",
    "ENCODING", "END", "ENDIF", "ENUM", "ENVIRON", "EOF", "EQV", "ERASE", "ERFN", "ERL",
    "ERMN", "ERR", "ERROR", "ESCAPE", "EXEC", "EXEPATH", "EXIT", "EXP", "EXPLICIT", "EXPORT",
    "EXTENDS", "EXTERN", "FALSE", "FIELD", "FILEATTR", "FILECOPY", "FILEDATETIME",
    "FILEEXISTS", "FILELEN", "FIX", "FLIP", "FOR", "FORMAT", "FRAC", "FRE", "FREEFILE",
    "FUNCTION", "GET", "GETJOYSTICK", "GETKEY", "GETMOUSE", "GOSUB", "GOTO", "HEX",
    "HIBYTE", "HIWORD", "HOUR", "IF", "IIF", "IMAGECREATE", "IMAGEDESTROY", "IMAGEINFO",
    "IMP", "IMPLEMENTS", "IMPORT", "INCLIB", "INCLUDE", "INKEY", "INP", "INPUT", "INSTR",
    "INSTRREV", "INT", "INTEGER", "IS", "KILL", "LBOUND", "LCASE", "LEFT", "LEN", "LET",
    "LIB", "LINE", "LOBYTE", "LOC", "LOCAL", "LOCATE", "LOCK", "LOF", "LOG", "LONG",
    "LONGINT", "LOOP", "LOWORD", "LPOS", "LPRINT", "LSET", "LTRIM", "MACRO", "MID",
    "MINUTE", "MKD", "MKDIR", "MKI", "MKL", "MKLONGINT", "MKS", "MKSHORT", "MOD", "MONTH",
    "MULTIKEY", "NAME", "NAMESPACE", "NEW", "NEXT", "NOT", "NOW", "OBJECT", "OCT",
    "OFFSETOF", "ON", "ONCE", "OPEN", "OPERATOR", "OPTION", "OR", "ORELSE", "OUT", "OUTPUT",
    "OVERLOAD", "OVERRIDE", "PAINT", "PALETTE", "PASCAL", "PCOPY", "PEEK", "PMAP", "POINT",
    "POINTER", "POKE", "POS", "PRESERVE", "PRESET", "PRINT", "PRIVATE", "PROCPTR",
    "PROPERTY", "PROTECTED", "PSET", "PTR", "PUBLIC", "PUT", "RANDOM", "RANDOMIZE", "READ",
    "REALLOCATE", "REDIM", "REM", "RESET", "RESTORE", "RESUME", "RETURN", "RGB", "RGBA",
    "RIGHT", "RMDIR", "RND", "RSET", "RTRIM", "RUN", "SADD", "SCOPE", "SCREEN", "SECOND",
    "SEEK", "SELECT", "SGN", "SHARED", "SHELL", "SHL", "SHORT", "SHR", "SIN", "SINGLE",
    "SIZEOF", "SLEEP", "SPACE", "SPC", "SQR", "STATIC", "STDCALL", "STEP", "STICK", "STOP",
    "STR", "STRIG", "STRING", "STRPTR", "SUB", "SWAP", "SYSTEM", "TAB", "TAN", "THEN",
    "THIS", "THREADCALL", "THREADCREATE", "THREADWAIT", "TIME", "TIMER", "TO", "TRANS",
    "TRIM", "TRUE", "TYPE", "TYPEOF", "UBOUND", "UBYTE", "UCASE", "UINTEGER", "ULONG",
    "ULONGINT", "UNDEF", "UNION", "UNLOCK", "UNSIGNED", "UNTIL", "USHORT", "USING",
    "VAL", "VALINT", "VALLNG", "VALUINT", "VALULNG", "VAR", "VARPTR", "VIEW", "VIRTUAL",
    "WAIT", "WBIN", "WCHR", "WEEKDAY", "WEND", "WHEX", "WHILE", "WIDTH", "WINDOW",
    "WINDOWTITLE", "WINPUT", "WITH", "WOCT", "WRITE", "WSPACE", "WSTR", "WSTRING", "XOR",
    "YEAR", "ZSTRING",
};

} // namespace

bool FBKEYWORD(const std::string &name) {
  std::string upper = name;
  for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::binary_search(std::begin(KEYWORDS), std::end(KEYWORDS), upper,
                            [](const std::string &a, const std::string &b) { return a < b; });
}

std::string FBPARNAME(const std::string &name) {
  return FBKEYWORD(name) ? name + "_" : name;
}
