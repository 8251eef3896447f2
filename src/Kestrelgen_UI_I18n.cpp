// Kestrelgen_UI_I18n.cpp: the translation template NAME.pot: GNU gettext's
// xgettext run over the callback folder, the headers, the sources and the
// GUI-XML file of the project, the first successful run creating the template
// and every later one merging into it, all in a hidden temporary file that
// replaces the old template only when every run is done.
#include "Kestrelgen.h"

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

bool SAMEFOLDER(const std::string &a, const std::string &b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::vector<std::string> JOIN(std::initializer_list<const std::vector<std::string> *> groups) {
  std::vector<std::string> all;
  for (const auto *g : groups) all.insert(all.end(), g->begin(), g->end());
  return all;
}

} // namespace

int32_t USERINT::XGET(const std::vector<std::string> &args, const std::string &pattern,
                      std::string &merge, bool *found) {
  RAUSBLAU("xgettext(" + pattern + ")");
  RAUS(" >> ");

  std::vector<std::string> argv{"xgettext"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(merge);
  bool unlisted = false;
  const std::vector<std::string> files = LISTFILES(".", pattern, true, &unlisted);
  if (unlisted) {
    // Without the list xgettext would be given the pattern for a file name.
    RAUS(T("Cannot open folder") + " ");
    RAUSROT(FILENAME2UTF8(CURRENTFOLDER()) + "\n");
    return -2;
  }
  if (found) *found = !files.empty();
  if (files.empty()) argv.push_back(pattern); // xgettext reports it missing
  // A file name that begins with "-" must not be taken for an option.
  for (const std::string &f : files) argv.push_back(f[0] == '-' ? "./" + f : f);
  std::vector<gchar *> cargv;
  for (std::string &a : argv) cargv.push_back(&a[0]);
  cargv.push_back(nullptr);

  // In a terminal run on the real terminal xgettext writes there itself;
  // otherwise its output is caught and shown in the log after the result.
  const bool terminal = (UIFLAGS & TERMINAL) != 0;
  const bool capture = !terminal || TERMOUT != stdout;
  std::fflush(TERMOUT);
  std::fflush(stdout);
  gchar *out = nullptr, *err = nullptr;
  gint status = 0;
  GError *error = nullptr;
  const gboolean started =
      g_spawn_sync(nullptr, cargv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                   capture ? &out : nullptr, capture ? &err : nullptr, &status, &error);
  std::string said;
  if (out) said += out;
  if (err) said += err;
  g_free(out);
  g_free(err);

  int32_t result;
  if (!started) {
    said = std::string(error && error->message ? error->message : "xgettext") + "\n";
    g_clear_error(&error);
    result = -1;
  } else {
    result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  if (result == 0) {
    RAUS(T("Done") + "!\n");
    merge = "--join-existing";
  } else if (!terminal || !started) {
    // A terminal run shows xgettext's own complaint; a program that could not
    // be started has none, so it gets the window's message there too.
    RAUSROT(T("Error: Can't run") + "!\n");
  }
  if (!said.empty()) RAUS(said);
  return result;
}

void USERINT::GENI18N() {
  FLUSHWRITES(); // xgettext reads the sources: they must be in place
  if (UIFLAGS & WINDOW) GET();
  XMLDATA &P = PROJECT;
  RAUSCLR(T("Generating") + " .pot " + T("file for I18N") + "\n\n");
  if (DRYRUN) {
    DRYI18N(); // xgettext would write the template: it does not run
    return;
  }

  // The base folder is the project folder in both run modes. xgettext writes
  // into a hidden temporary file beside the template, which replaces the
  // old template only once every run is done and it is durable: a failure
  // or a kill leaves the old template as it was.
  const std::string base = P.PATH.empty() ? CURRENTFOLDER() : P.PATH;
  const std::string pot = P.NAME + ".pot";
  const std::string target = base + "/" + pot;
  WRITEBATCH batch; // what is not committed is removed when it ends
  std::string tmp;
  if (!batch.RESERVE(target, tmp)) {
    RAUSROT(T("Error: Can't write to") + ": " + FILENAME2UTF8(target) + "!\n");
    FAILED = true;
    return;
  }
  const std::string tmpname = tmp.substr(tmp.rfind('/') + 1);

  const std::vector<std::string> output{"--output=" + tmpname, "--no-wrap", "--from-code=utf-8"};
  const std::vector<std::string> keywords{
      "--keyword=",
      "--keyword=__",
      "--keyword=gettext",
      "--keyword=dgettext:2",
      "--keyword=dcgettext:2",
      "--keyword=ngettext:1,2",
      "--keyword=dngettext:2,3",
      "--keyword=dcngettext:2,3",
      "--keyword=gettext_noop",
      "--keyword=pgettext:1c,2",
      "--keyword=dpgettext:2c,3",
      "--keyword=dcpgettext:2c,3",
      "--keyword=npgettext:1c,2,3",
      "--keyword=dnpgettext:2c,3,4",
      "--keyword=dcnpgettext:2c,3,4",
      "--language=awk",
  };
  const std::vector<std::string> package{
      "--package-name=" + P.NAME, "--package-version=" + P.VERS,
      "--msgid-bugs-address=" + P.MAIL, "--copyright-holder=" + P.AUTH};
  const std::vector<std::string> gui{"--language=Glade"};
  const std::vector<std::string> sources = JOIN({&output, &keywords});

  std::string merge = "--force-po";
  bool incomplete = false;
  // One xgettext run; a failure counts only when there were files to read
  // (a project without headers has no "*.bi" file, and that is no error).
  auto run = [&](const std::vector<std::string> &args, const std::string &pattern) {
    bool any = false;
    const int32_t result = XGET(args, pattern, merge, &any);
    if (result != 0 && (any || result == -2)) incomplete = true;
    return result == 0;
  };

  if (P.FLAGS & KELTO_FOLDER) {
    const std::string kelto = base + "/kelto";
    FOLDER(kelto);
    // Only inside the kelto folder: elsewhere "the parent folder" would be
    // some other folder, and its files are none of this run's business.
    // The run there writes straight into the temporary file of the base
    // folder.
    if (SAMEFOLDER(".", kelto)) {
      std::vector<std::string> args = sources;
      args[0] = "--output=" + tmp;
      run(args, "*.bas");
    } else {
      incomplete = true;
    }
  }

  FOLDER(base);
  if (!SAMEFOLDER(".", base)) {
    // No template is written into whatever folder happens to be current.
    FAILED = true;
    return;
  }
  run(sources, "*.bi");
  run(sources, "*.bas");
  // The extension as the GUI-XML file spells it, so that MAIN.UI is matched.
  const std::string ext = P.XMLNAME().substr(std::min(P.NAME.size(), P.XMLNAME().size()));
  run(JOIN({&output, &package, &gui}), "*" + ext);

  if (incomplete || merge != "--join-existing") {
    // Part of the texts, or none: the old template stays.
    RAUSROT(T("Error: Template incomplete, not written") + ": " + FILENAME2UTF8(target) + "!\n");
    FAILED = true;
    return;
  }
  if (!batch.COMMIT()[0]) {
    RAUSROT(T("Error: Can't write to") + ": " + FILENAME2UTF8(target) + "!\n");
    FAILED = true;
  }
}
