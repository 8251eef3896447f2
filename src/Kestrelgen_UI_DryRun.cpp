// Kestrelgen_UI_DryRun.cpp: the dry run of a terminal run ("-d"). Every step
// runs as it would (load, analysis, sources, template, clean-up) and reports
// as it would, but nothing is written, renamed or deleted: each "Written!"
// becomes "would be written", each "Deleted!" "would be deleted", and a file
// that would be replaced (the declarations module, the GUI module) is shown
// as a unified diff against the file on disk. Failures the real run would
// meet (a folder it cannot write) are reported the same way, so that the
// exit status is the real run's.
#include "Kestrelgen.h"

#include <glib/gstdio.h>
#include <unistd.h>

namespace {

std::string FOLDEROF(const std::string &fname) {
  const size_t slash = fname.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : fname.substr(0, slash);
}

bool WRITABLE(const std::string &folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

} // namespace

bool USERINT::DRYWRITE(const std::string &fname, const std::string &data, bool keep) {
  RAUS(T("File") + " ");
  const bool exists = FILEEXISTS(fname);
  if ((keep && exists) || !WRITABLE(FOLDEROF(fname))) {
    NO(1, fname);
    FAILED = true;
    return false;
  }
  NO(0, fname);
  RAUS(" >> " + T("would be written") + "\n");
  if (!exists) return true;
  std::string old;
  if (!READFILE(fname, old)) {
    RAUSROT("  (" + T("the file on disk cannot be read") + ")\n");
    return true;
  }
  const std::vector<DIFFLINE> diff = UNIFIEDDIFF(old, data);
  if (diff.empty()) {
    RAUS("  (" + T("the same as on disk") + ")\n");
    return true;
  }
  const std::string shown = FILENAME2UTF8(fname);
  RAUS("--- " + shown + "\n+++ " + shown + "\n");
  for (const DIFFLINE &d : diff) {
    if (d.KIND == '-') RAUSROT("-" + d.TEXT + "\n");
    else if (d.KIND == '+') RAUSBLAU("+" + d.TEXT + "\n");
    else if (d.KIND == '@') RAUS(d.TEXT + "\n");
    else if (d.KIND == '\\') RAUS("\\ " + d.TEXT + "\n");
    else RAUS(" " + d.TEXT + "\n");
  }
  return true;
}

void USERINT::DRYFOLDER(const std::string &folder) {
  const std::string parent = FOLDEROF(folder);
  if (!WRITABLE(parent)) {
    // As the real run: the folder cannot be made, the files would land
    // beside the main program, which then does not find them.
    RAUS(T("Cannot open folder") + " ");
    RAUSROT(folder + "\n");
    FAILED = true;
    return;
  }
  RAUS(T("Folder") + " ");
  RAUSBLAU(folder);
  RAUS(" >> " + T("would be created") + "\n");
  // The steps that follow look for their files in the current folder. A
  // folder that would be new holds none: an empty folder of its own,
  // removed at once, stands in for it (it stays current, and nothing can
  // be found or made in it).
  std::string stand = g_get_tmp_dir();
  stand += "/kestrelgen-dry-XXXXXX";
  std::vector<char> buf(stand.begin(), stand.end());
  buf.push_back('\0');
  if (!g_mkdtemp(buf.data())) return; // then the project folder stays current
  if (chdir(buf.data()) != 0) {
    g_rmdir(buf.data());
    return;
  }
  g_rmdir(buf.data());
}

void USERINT::DRYI18N() {
  const XMLDATA &p = PROJECT;
  gchar *xgettext = g_find_program_in_path("xgettext");
  if (!xgettext) {
    RAUSERR(T("Error: Can't run") + "! (xgettext)\n");
    FAILED = true;
    return;
  }
  g_free(xgettext);
  const std::string ext = p.XMLNAME().substr(std::min(p.NAME.size(), p.XMLNAME().size()));
  std::vector<std::string> patterns;
  if (p.FLAGS & KELTO_FOLDER) patterns.push_back("kelto/*.bas");
  for (const std::string &pattern : {std::string("*.bi"), std::string("*.bas"), "*" + ext})
    patterns.push_back(pattern);
  for (const std::string &pattern : patterns) {
    RAUSBLAU("xgettext(" + pattern + ")");
    RAUS(" >> " + T("would be run") + "\n");
  }
  const std::string base = p.PATH.empty() ? CURRENTFOLDER() : p.PATH;
  RAUS(T("File") + " ");
  if (!WRITABLE(base)) {
    NO(1, p.NAME + ".pot");
    FAILED = true;
    return;
  }
  NO(0, p.NAME + ".pot");
  RAUS(" >> " + T("would be written") + "\n");
}
