// Kestrelgen_UI_I18n.cpp: the translation template NAME.pot: GNU gettext's
// xgettext run over the callback folder, the headers, the sources and the
// GUI-XML file of the project, the first successful run creating the template
// and every later one merging into it, all in a hidden temporary file that
// replaces the old template only when every run is done.
#include "Kestrelgen.h"

#include <algorithm>
#include <cerrno>

#include "Kestrelgen_Platform.h"

namespace {

bool SAMEFOLDER(const std::string &a, const std::string &b) { return SAMEFILE(a, b, false); }

// Take out of xgettext's messages each one that holds note, with the lines
// that continue it (they begin with a blank): xgettext says it once per file
// it reads, and a folder may hold several GUI-XML files.
void DROPNOTE(std::string &text, const char *note) {
  for (size_t at = text.find(note); at != std::string::npos; at = text.find(note)) {
    const size_t nl = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    const size_t from = nl == std::string::npos ? 0 : nl + 1;
    size_t to = text.find('\n', at);
    while (to != std::string::npos && to + 1 < text.size() && text[to + 1] == ' ')
      to = text.find('\n', to + 1);
    text.erase(from, to == std::string::npos ? std::string::npos : to + 1 - from);
  }
}

// The value of the "--output=" argument of an xgettext run.
std::string OUTPUTOF(const std::vector<std::string> &args) {
  for (const std::string &a : args)
    if (a.rfind("--output=", 0) == 0) return a.substr(9);
  return "";
}

// A template just made says that it holds UTF-8 (the sources' encoding, as
// "--from-code" tells xgettext): a later run that merges into it refuses a
// template with non-ASCII texts (an author's name) and the charset CHARSET.
// False when the template, this run's own temporary file, could not be
// written back whole.
bool HEADERCHARSET(const std::string &pot) {
  std::string text;
  if (!READFILE(pot, text)) return false;
  const std::string from = "charset=CHARSET\\n", to = "charset=UTF-8\\n";
  const size_t at = text.find(from);
  if (at == std::string::npos) return true;
  text.replace(at, from.size(), to);
  FILE *f = std::fopen(pot.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && written;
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

  std::vector<std::string> argv{SPAWNPROGRAM("xgettext")};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(merge);
  bool unlisted = false;
  const std::vector<std::string> files = LISTFILES(".", pattern, true, &unlisted);
  if (unlisted) {
    // Without the list xgettext would be given the pattern for a file name.
    RAUSERR(T("Cannot open folder") + " " + FILENAME2UTF8(CURRENTFOLDER()) + "\n");
    return -2;
  }
  if (found) *found = !files.empty();
  if (files.empty()) {
    // Nothing to read (a project without headers has no "*.bi" file).
    RAUS(T("no such files") + "\n");
    return 1;
  }
  // A file name that begins with "-" must not be taken for an option.
  for (const std::string &f : files) argv.push_back(f[0] == '-' ? "./" + f : f);
  std::vector<gchar *> cargv;
  for (std::string &a : argv) cargv.push_back(&a[0]);
  cargv.push_back(nullptr);

  // xgettext's output is caught and shown in the log after the result, its
  // complaints as errors, naming the template as the user knows it rather
  // than the temporary file it writes.
  const bool terminal = (UIFLAGS & TERMINAL) != 0;
  std::fflush(TERMOUT);
  std::fflush(stdout);
  gchar *out = nullptr, *err = nullptr;
  gint status = 0;
  GError *error = nullptr;
  const gboolean started =
      g_spawn_sync(nullptr, cargv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                   &out, &err, &status, &error);
  const std::string output = OUTPUTOF(args);
  const std::string tmpname = output.substr(output.rfind('/') + 1);
  auto shown = [&](const gchar *text) {
    std::string s = text ? text : "";
    // Two notes of xgettext that nothing in a template's making can act on:
    // it reads the GtkBuilder rules from its own copy; a project without an
    // e-mail address or web site has no address for reports (its advice
    // speaks of a Makevars file).
    for (const char *note : {"a fallback ITS rule file", "--msgid-bugs-address was not specified"})
      DROPNOTE(s, note);
    if (tmpname.empty()) return s;
    const std::string pot = PROJECT.NAME + ".pot";
    for (size_t at = s.find(tmpname); at != std::string::npos; at = s.find(tmpname, at + pot.size()))
      s.replace(at, tmpname.size(), pot);
    return s;
  };
  std::string said = shown(out), complaint = shown(err);
  g_free(out);
  g_free(err);

  int32_t result;
  if (!started) {
    complaint = std::string(error && error->message ? error->message : "xgettext") + "\n";
    g_clear_error(&error);
    result = -1;
  } else {
    result = EXITSTATUS(status);
  }

  if (result == 0 && merge != "--join-existing" && !output.empty() && !HEADERCHARSET(output)) {
    // The template just made could not be given its charset.
    complaint = T("Error: Can't write to") + ": " + FILENAME2UTF8(PROJECT.NAME + ".pot") + ": " +
                g_strerror(errno) + "\n";
    result = -1;
  }
  if (result == 0) {
    RAUS(T("Done") + "!\n");
    merge = "--join-existing";
  } else if (!terminal || !started || complaint.empty()) {
    // A terminal run shows xgettext's own complaint; a program that could not
    // be started has none, so it gets the window's message there too.
    RAUSERR(T("Error: Can't run") + "!\n");
  } else {
    RAUS("\n");
  }
  if (!said.empty()) RAUS(said);
  if (!complaint.empty()) RAUSERR(complaint);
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
  if (!SPAWNFINDS("xgettext")) {
    RAUSERR(T("xgettext is not in the PATH: no translation template") + "\n");
    FAILED = true;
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
    RAUSERR(T("Error: Can't write to") + ": " + FILENAME2UTF8(target) + ": " + g_strerror(errno) +
            "\n");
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
      // Where to report a text: the e-mail address, else the web site.
      "--msgid-bugs-address=" + (P.MAIL.empty() ? P.WEBS : P.MAIL), "--copyright-holder=" + P.AUTH};
  const std::vector<std::string> gui{"--language=Glade"};
  // The package data in every run: xgettext warns of a header field left
  // empty in the run that makes the template.
  const std::vector<std::string> sources = JOIN({&output, &keywords, &package});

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
    RAUSERR(T("Error: Template incomplete, not written") + ": " + FILENAME2UTF8(target) + "!\n");
    FAILED = true;
    return;
  }
  if (!batch.COMMIT()[0]) {
    RAUSERR(T("Error: Can't write to") + ": " + FILENAME2UTF8(target) + "!\n");
    FAILED = true;
  }
}
