// Kestrelgen_Layout.h: where the program finds its data, its translations and
// its user's guide, and where it keeps the default settings. Two layouts:
// everything beside the executable (a build folder, or an unpacked folder),
// or an installed tree with the executable in bin/, the rest under share/
// (share/kestrelgen, share/locale, share/doc/kestrelgen) and modules in
// lib/kestrelgen, found relative to the executable so that the tree can be
// moved.
#pragma once

#include <string>

// True when progdir has no "data" folder beside it but the installed data
// folder relative to it; false for the layout beside the executable (also
// when neither exists, so that the missing data folder is reported there).
bool INSTALLEDLAYOUT(const std::string &progdir);

// The folder of the signal definition and licence files.
std::string DATAFOLDER(const std::string &progdir);
// The folder of the message catalogues (<lang>/LC_MESSAGES/Kestrelgen.mo).
std::string LOCALEFOLDER(const std::string &progdir);
// The folder of the user's guide that the window's help shows.
std::string GUIDEFOLDER(const std::string &progdir);
// The folder of the program's own loadable modules: the program folder, or,
// installed, lib/kestrelgen (in the build's library folder).
std::string MODULEFOLDER(const std::string &progdir);

// The user's settings folder: $XDG_CONFIG_HOME when it is an absolute path,
// else ~/.config.
std::string USERCONFIGFOLDER();
// The folder of the default settings file: the program folder, or, installed,
// the folder "kestrelgen" in the user's settings folder. With create set, an
// installed layout's folder is created (with its parents) when it is missing.
std::string DEFAULTSFOLDER(const std::string &progdir, bool create);
// The last project folder that new default settings record, and so the
// folder the first file chooser opens in: the program folder beside the
// executable, the folder the program was started from when installed.
std::string DEFAULTSLASTFOLDER(const std::string &progdir, const std::string &startdir);
