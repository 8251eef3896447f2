# Write OUTPUT with the date and time of this build, for the version line.
string(TIMESTAMP d "%Y-%m-%d")
string(TIMESTAMP t "%H:%M:%S")
file(WRITE ${OUTPUT}.new "// Generated at build time; do not edit.\n"
  "extern const char KESTRELGEN_BUILDDATE[];\nextern const char KESTRELGEN_BUILDTIME[];\n"
  "const char KESTRELGEN_BUILDDATE[] = \"${d}\";\nconst char KESTRELGEN_BUILDTIME[] = \"${t}\";\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new ${OUTPUT})
file(REMOVE ${OUTPUT}.new)
