# Turn the name lists of FreeBASIC's GTK binding (DIR/gtk2-*.txt and
# DIR/gtk3-*.txt: types, procedures, macros, one name a line) into a C++
# source OUTPUT with two sorted tables, BINDINGNAMES2 and BINDINGNAMES3:
# each entry is a name in lower case, a blank and its kind (t for a type, p
# for a procedure, m for a macro). The blank sorts before every byte of a
# name, so the entries stand in the order of their names.
set(out "// Generated from ${DIR}/gtk2-*.txt and gtk3-*.txt; do not edit.\n")
foreach(v 2 3)
  set(all)
  foreach(kind types procs macros)
    file(STRINGS ${DIR}/gtk${v}-${kind}.txt names REGEX "^[A-Za-z_][A-Za-z0-9_]*$")
    string(SUBSTRING ${kind} 0 1 letter)
    list(TRANSFORM names APPEND " ${letter}")
    list(APPEND all ${names})
  endforeach()
  list(TRANSFORM all TOLOWER)
  list(SORT all)
  list(REMOVE_DUPLICATES all)
  list(LENGTH all count)
  list(JOIN all "\",\n\"" body)
  string(APPEND out "extern const char *const BINDINGNAMES${v}[];\n"
    "extern const unsigned long BINDINGNAMES${v}_LEN;\n"
    "const char *const BINDINGNAMES${v}[] = {\n\"${body}\"};\n"
    "const unsigned long BINDINGNAMES${v}_LEN = ${count};\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "${out}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
