# Turn the list of library symbols LIST (tools/libnames/linux.txt, one name a
# line, "#" lines are comments) into a C++ source OUTPUT with one sorted
# table, LIBRARYNAMES, in byte order.
file(STRINGS ${LIST} names REGEX "^[A-Za-z_][A-Za-z0-9_]*$")
list(SORT names)
list(REMOVE_DUPLICATES names)
list(LENGTH names count)
list(JOIN names "\",\n\"" body)
file(WRITE ${OUTPUT}.tmp "// Generated from ${LIST}; do not edit.\n"
  "extern const char *const LIBRARYNAMES[];\n"
  "extern const unsigned long LIBRARYNAMES_LEN;\n"
  "const char *const LIBRARYNAMES[] = {\n\"${body}\"};\n"
  "const unsigned long LIBRARYNAMES_LEN = ${count};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
