/* fake_xgettext.c: a stand-in for GNU gettext's xgettext in the tests of the
 * Windows build (Debian has no xgettext.exe): it writes a small template to
 * the file of its "--output=" argument, with one entry naming each file it was
 * given, and exits 0; with FAKE_XGETTEXT_FAIL set it says so on standard
 * error and exits 3. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv) {
  const char *out = NULL;
  int i;
  if (getenv("FAKE_XGETTEXT_FAIL")) {
    fprintf(stderr, "xgettext: told to fail\n");
    return 3;
  }
  for (i = 1; i < argc; ++i)
    if (strncmp(argv[i], "--output=", 9) == 0) out = argv[i] + 9;
  if (!out) return 2;
  FILE *f = fopen(out, "ab");
  if (!f) return 4;
  if (ftell(f) == 0)
    fputs("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=CHARSET\\n\"\n\n", f);
  for (i = 1; i < argc; ++i)
    if (argv[i][0] != '-') fprintf(f, "#: %s\nmsgid \"%s\"\nmsgstr \"\"\n\n", argv[i], argv[i]);
  return fclose(f) == 0 ? 0 : 5;
}
