// faults_support.h: the frame of the write-fault, kill and concurrency tests:
// a program folder with the whole-run driver beside the program, a stand-in
// xgettext on the search path, a project in a state that makes a run write,
// replace, keep and delete files, snapshots of a folder tree, and the check
// that a run left every file as it was or complete and new.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testsupport.h"

namespace faults {

// Every file below a folder (hidden ones too), by relative name, with the
// time stamps of generated code masked.
using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const std::string &dir);
// Make dir hold exactly the files of s (dir itself stays).
void Restore(const std::string &dir, const Snapshot &s);
// The resolved form of a path (the shim compares resolved folder names).
std::string RealPath(const std::string &path);

// One call the program made, as the shim logged it: its kind and name.
struct Call {
  std::string kind, name;
};
std::vector<Call> ReadLog(const std::string &path);

// The red passages of a run's output on a terminal.
std::vector<std::string> RedTexts(const std::string &output);

// The program folder (with the whole-run driver copied in), a folder on the
// search path with the stand-in xgettext, and the project folder.
class Bench {
public:
  Bench();
  const std::string &project() const { return project_; }
  std::string driver() const { return prog_.dir() + "/kestrelgen_faultrun"; }
  std::string program() const { return prog_.exe(); }
  // The environment a run gets: the stand-in first on the search path, plus
  // extra "NAME=value" entries; with the shim preloaded when shim is set.
  std::vector<std::string> Env(bool shim, const std::vector<std::string> &extra = {}) const;
  // Run exe (driver or program) in the project folder on a terminal.
  kt::RunResult RunIn(const std::string &exe, const std::vector<std::string> &args, bool shim,
                      const std::vector<std::string> &extra = {}) const;

  // The project as a user has it after earlier runs and some work of their
  // own: a main program and a callback with their code, a declarations module
  // that the next run replaces, a callback that is no longer connected, the
  // makefile kept, other project files and callbacks still missing, an old
  // translation template. Written into the project folder.
  void MakeUsedProject();

private:
  kt::ProgramCopy prog_;
  kt::TempDir bin_, work_;
  std::string project_;
};

// Check that every file of now is as in before or as in after (the state a
// run without faults leaves), that no file that neither has is there, and
// that a file now missing is missing in after too. Returns the complaints.
std::vector<std::string> Damage(const Snapshot &before, const Snapshot &after,
                                const Snapshot &now);

} // namespace faults
