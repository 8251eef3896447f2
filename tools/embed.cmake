# Turn the file INPUT into a C++ source OUTPUT that defines
# const char SYMBOL[] (zero-terminated) and const unsigned long SYMBOL_LEN.
# Bytes are written as character literals ('\xe2'), so bytes from 0x80 on
# (UTF-8 text) need no narrowing conversion.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR len "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('[^']+',){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n"
  "extern const char ${SYMBOL}[];\nextern const unsigned long ${SYMBOL}_LEN;\n"
  "const char ${SYMBOL}[] = {\n${bytes}0x00};\n"
  "const unsigned long ${SYMBOL}_LEN = ${len};\n")
