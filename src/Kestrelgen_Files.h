// Kestrelgen_Files.h: the file-system services of the program: existence
// tests, whole-file reads, complete-or-nothing writes (alone or as a batch
// made durable together), folder listings with a wildcard, and the folder of
// the running program.
#pragma once

#include <sys/types.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "Kestrelgen_RepData.h"

// A file's identity: its device and its inode, or on Windows the volume's
// serial number and the file's index on it.
#ifdef _WIN32
using FILEDEV = unsigned long long;
using FILEINO = unsigned long long;
#else
using FILEDEV = dev_t;
using FILEINO = ino_t;
#endif

bool FILEEXISTS(const std::string &name);  // a regular file
// Whether nothing is there under that name (not even a link): a name gone,
// as against one that cannot be looked at.
bool FILEGONE(const std::string &name);
bool FOLDEREXISTS(const std::string &name);
// Read a whole file; false when it cannot be opened or read.
bool READFILE(const std::string &name, std::string &data);
// Why name cannot be read, as an errno value (ENOENT, EACCES, EISDIR ...).
int OPENERROR(const std::string &name);
// Read the beginning of a file: its first line with the LF and up to more
// bytes after it (the whole file when it is shorter or has no LF); false as
// READFILE.
bool READHEAD(const std::string &name, size_t more, std::string &data);
// Write data to name through a temporary file in the same folder and a
// rename, so the file is written completely or not at all. With keep set an
// existing file is never replaced (the write fails instead). A batch of one.
bool WRITEFILE(const std::string &name, const std::string &data,
               bool keep = false);

// The regular files of one folder, listed once (a link counts as what it
// leads to), for many existence tests in a large folder: HAS(name) answers
// as FILEEXISTS(folder + "/" + name) did when the list was made.
class FOLDERLIST {
public:
  explicit FOLDERLIST(const std::string &folder);
  bool HAS(const std::string &name) const;

private:
  std::string FOLDER;
  REPDATA NAMES; // keys only: packed, so a large folder costs little
  bool UNLISTED = false; // the folder could not be listed
};

// The files of one run, each written complete or not at all, made durable
// together rather than one after the other. STAGE writes a file's data into a
// hidden temporary file beside it (".name.kestrelgen-PID-XXXXXX", which no
// listing shows; the first file staged in a folder removes those that runs
// no longer running left there)
// and starts writing it out; COMMIT makes every staged file durable in one
// pass (fsync each, most of the work already done, so the pass costs about
// one sync) and only then moves each into place: a rename, or with keep a
// link that never replaces an existing file. What is not committed is
// removed when the batch ends.
class WRITEBATCH {
public:
  WRITEBATCH() = default;
  ~WRITEBATCH();
  WRITEBATCH(const WRITEBATCH &) = delete;
  WRITEBATCH &operator=(const WRITEBATCH &) = delete;

  // False (and nothing staged) when the temporary file cannot be written, or
  // when the batch already holds a file of that name.
  bool STAGE(const std::string &name, const std::string &data, bool keep);
  // Stage an empty file for name that another program fills: tmp becomes
  // the temporary file's name (with name's folder part), which COMMIT makes
  // durable and moves into place like any staged file.
  bool RESERVE(const std::string &name, std::string &tmp);
  // A file of that name (relative to the current folder) is staged.
  bool PENDING(const std::string &name) const;
  // A file of that name is staged or exists: for a folder met the first time
  // its files are listed, and later tests in it use that list until the
  // commit.
  bool TAKEN(const std::string &name) const;
  size_t SIZE() const { return ITEMS.size(); }
  // Whether each staged file, in the order staged, is now in place; the
  // batch is empty afterwards. errors: for each file not in place why not
  // (an errno value; EEXIST: a file kept appeared meanwhile), 0 for the others.
  std::vector<bool> COMMIT(std::vector<int> *errors = nullptr);

private:
  struct FOLDERFD {
    FILEDEV DEV;
    FILEINO INO;
    int FD;
#ifdef _WIN32
    std::string NAME; // the folder's absolute name: Windows's calls take names
#endif
  };
  struct ITEM {
    size_t FOLDER; // in FOLDERS
    std::string BASE;
    std::string TMP; // the temporary file's name in that folder
    bool KEEP;
  };
  std::vector<FOLDERFD> FOLDERS;
  std::vector<ITEM> ITEMS;
  std::unordered_set<std::string> KEYS; // "dev:ino/base" of each staged file
  struct LISTED {
    FILEDEV DEV;
    FILEINO INO;
    FOLDERLIST FILES;
  };
  mutable std::vector<LISTED> LISTS;
  static std::string KEY(FILEDEV dev, FILEINO ino, const std::string &base);
  void DISCARD();
};
// The regular files of folder whose names match pattern ("*" matches any run
// of characters, "?" one character; names beginning with "." never match).
// In listing order, or sorted by name with sorted set. With unlisted given it
// tells whether the folder is there but could not be read (no list is then
// known).
std::vector<std::string> LISTFILES(const std::string &folder,
                                   const std::string &pattern, bool sorted,
                                   bool *unlisted = nullptr);
bool WILDMATCH(const std::string &pattern, const std::string &name);
// The folder part of a file name ("." for none) and the name within it.
void SPLITNAME(const std::string &name, std::string &folder, std::string &base);
// The temporary files of a run are ".NAME.kestrelgen-PID-XXXXXX": hidden, so
// no listing of the program takes them for project files, and marked with the
// run's process, so a later run can tell those of a run that has ended.
inline constexpr char TMPMARK[] = ".kestrelgen-";
// The process that made a temporary file of that name, 0 for another name.
long TMPOWNER(const std::string &name);
// The folder of the running program, without a closing "/".
std::string PROGRAMFOLDER();
std::string CURRENTFOLDER();

// Move a file to the user's trash (the freedesktop.org trash that file
// managers share, as GIO's g_file_trash does it: the home trash, or the trash of the file's
// mount). True when the file is gone from its folder; false when no trash
// could take it (the file stays), with why saying what stopped it.
bool TRASHFILE(const std::string &path, std::string &why);
