// Kestrelgen_Files.h: the file-system services of the program: existence
// tests, whole-file reads, complete-or-nothing writes, folder listings with a
// wildcard, and the folder of the running program.
#pragma once

#include <string>
#include <vector>

bool FILEEXISTS(const std::string &name);  // a regular file
bool FOLDEREXISTS(const std::string &name);
// Read a whole file; false when it cannot be opened or read.
bool READFILE(const std::string &name, std::string &data);
// Write data to name through a temporary file in the same folder and a
// rename, so the file is written completely or not at all. With keep set an
// existing file is never replaced (the write fails instead).
bool WRITEFILE(const std::string &name, const std::string &data,
               bool keep = false);
// The regular files of folder whose names match pattern ("*" matches any run
// of characters, "?" one character; names beginning with "." never match).
// In listing order, or sorted by name with sorted set.
std::vector<std::string> LISTFILES(const std::string &folder,
                                   const std::string &pattern, bool sorted);
bool WILDMATCH(const std::string &pattern, const std::string &name);
// The folder of the running program, without a closing "/".
std::string PROGRAMFOLDER();
std::string CURRENTFOLDER();
