// fbexpr.h: reads back the string expression of a generated GUI module, so
// that tests can compare what the FreeBASIC program would hold with the bytes
// of the GUI-XML file.
#pragma once

#include <string>

namespace kt {

// Decode the assignment "GUIstr =_" (or "NAME.GUIstr =_") of a GUI module and
// the expression that follows it to the end of the module, with the appending
// statements "GUIstr &=_" (same NAME) that continue it. Only the forms the
// writer emits are taken: string literals ("" for a quote) that close on
// their own line and hold no control byte but TAB, CHR(n) with n from 0 to
// 255, the operator "&" between them, and " _" at the end of a line after
// "&". Anything else (a literal over two lines, another statement, text after
// the expression ...) makes the result false, with the reason in error.
// longest, when given, receives the line count of the longest statement
// (its head line included).
bool DecodeGuiModule(const std::string &module, std::string &bytes, std::string &error,
                     size_t *longest = nullptr);

} // namespace kt
