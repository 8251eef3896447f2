// Kestrelgen_CodeProj_Make.cpp: the GNU makefile "makefile" (LF line ends):
// build the FreeBASIC program with fbc, install and uninstall it, and pack
// source archives and archives of the built program.
#include "Kestrelgen.h"

namespace {

void LINES(std::initializer_list<const char *> lines) {
  for (const char *l : lines) PROJLINE(l);
}

// The files of a source archive, below the archive folder $(DISTNAME). The
// headers come from HDRS, so a project without *.bi files still packs; with
// the callback files in the kelto folder that folder is packed too.
void SOURCEFILES(const XMLDATA &project) {
  PROJLINE("\t  $(DISTNAME)/*.bas \\");
  if (project.FLAGS & KELTO_FOLDER) PROJLINE("\t  $(DISTNAME)/kelto \\");
  LINES({"\t  $(addprefix $(DISTNAME)/,$(HDRS)) \\",
         "\t  $(addprefix $(DISTNAME)/,$(DATS)) \\",
         "\t  $(addprefix $(DISTNAME)/,$(DOCS)) \\",
         "\t  $(addprefix $(DISTNAME)/,$(EXTS))"});
}

// The files of an archive of the built program.
void BINARYFILES() {
  LINES({"\t  $(DISTNAME)/$(APP) \\",
         "\t  $(addprefix $(DISTNAME)/,$(DATS)) \\",
         "\t  $(addprefix $(DISTNAME)/,$(DOCS))"});
}

} // namespace

void MAKECODE(const XMLDATA &project) {
  const std::string fname = "makefile";
  if (FILEEXISTS(fname)) return;
  const uint32_t sw = APP.UIFLAGS;
  const std::string &n = project.NAME;
  // The data file is the project's GUI-XML file, $(MAIN) + its extension as
  // the file spells it (demo.UI), the name the generated program loads.
  const std::string datafile = project.XMLNAME().substr(n.size());

  CODEBUF = "#\n";
  PROJLINE("# " + n + " - " + project.DESC);
  PROJLINE("# Copyright (C) " + project.YEAR + " " + project.AUTH);
  if (!project.MAIL.empty()) PROJLINE("# Email: " + project.MAIL);
  if (!project.WEBS.empty()) PROJLINE("# Website: " + project.WEBS);
  PROJLINE("#");
  LIZENSECODE(project, "# ");
  LINES({"#", "", "", "# Note:",
         "# Set TARGET to dos, w32, linux, or cygwin -- if not defined, it will",
         "# be the same as HOST, if the later could be guessed", ""});
  PROJLINE("Name = " + n);
  PROJLINE("progversion = " + project.VERS);
  LINES({"srcdir = $(VPATH)",
         "prefix = /usr/local",
         "exec_prefix = $(prefix)",
         "bindir = $(exec_prefix)/bin",
         "libdir = $(exec_prefix)/lib",
         "datarootdir = $(prefix)/share",
         "datadir = $(datarootdir)",
         "docdir = $(datarootdir)/doc/$(Name)",
         "menudir = $(datadir)/applications",
         "icondir = $(datadir)/pixmaps",
         "SHELL = /bin/sh",
         "DISTNAME = $(Name)-$(progversion)",
         "INSTALL = install",
         "INSTALL_PROGRAM = $(INSTALL) -p -m 755",
         "INSTALL_DATA = $(INSTALL) -p -m 644",
         "MKDIR_P = mkdir -p",
         "",
         "HOST :=",
         "ifeq ($(OS),Windows_NT)",
         "\tifeq ($(OSTYPE),cygwin)",
         "\t\tHOST := cygwin",
         "\telse",
         "\t\tHOST := w32",
         "\tendif",
         "else",
         "\tifdef WINDIR",
         "\t\tHOST := w32",
         "\telse",
         "\t\tifdef windir",
         "\t\t\tHOST := w32",
         "\t\telse",
         "\t\t\tifdef HOME",
         "\t\t\t\tHOST := linux",
         "\t\t\tendif",
         "\t\tendif",
         "\tendif",
         "endif",
         "",
         "ifndef TARGET",
         "\tifndef HOST",
         "\t\tCHECKHOST_MSG := $(error Error: TARGET not defined and HOST couldn't be guessed)",
         "\telse",
         "\t\tCHECKHOST_MSG :=",
         "\tendif",
         "\tTARGET := $(HOST)",
         "endif",
         "",
         "OBJPATH = .",
         "",
         "FBC = fbc",
         ""});
  PROJLINE("MAIN := " + n);
  LINES({"", "SRCS := $(MAIN).bas", "",
         // The modules the main program includes (declarations module, GUI
         // module, callback files, also in the kelto folder): a change to one
         // of them rebuilds the program.
         "INCS := $(filter-out $(SRCS),$(wildcard *.bas kelto/*.bas))", "",
         "HDRS := $(wildcard *.bi)", ""});
  PROJLINE("DATS := $(MAIN)" + datafile);
  PROJLINE("");
  // The documentation files are those that the project-file run writes.
  PROJLINE("DOCS := makefile");
  if (sw & README) PROJLINE("DOCS += readme.txt");
  PROJLINE("");
  if (sw & WIN) {
    PROJLINE("W32EXTS := $(MAIN).rc");
    if (sw & RC) PROJLINE("W32EXTS += $(MAIN).ico");
  } else {
    PROJLINE("W32EXTS := ");
  }
  if (sw & FBIDE) PROJLINE("W32EXTS += $(MAIN).fbide.fbp");
  if (sw & FBEDIT) PROJLINE("W32EXTS += $(MAIN).fbp");
  if (sw & JELLY) PROJLINE("W32EXTS += $(MAIN).jfp");
  PROJLINE("LINEXTS := ");
  PROJLINE("EXTS := $(W32EXTS) $(LINEXTS)");
  if (sw & GEANY) PROJLINE("EXTS += $(MAIN).geany");
  LINES({"",
         "FBCFLAGS = -w all -exx",
         "",
         "FBCFLAGS_ALL = -export $(FBCFLAGS)",
         "",
         "DEFS =",
         "",
         "RCS =",
         "",
         "ifeq ($(TARGET),w32)",
         "  FBCFLAGS += -s gui",
         "  RCS += $(MAIN).rc",
         "  APP := $(MAIN).exe",
         "  HOSTEXTS := $(W32EXTS)",
         "else ifeq ($(TARGET),cygwin)",
         "  FBCFLAGS += -s gui",
         "  RCS += $(MAIN).rc",
         "  APP := $(MAIN).exe",
         "  HOSTEXTS := $(W32EXTS)",
         "else",
         "  APP := $(MAIN)",
         "  HOSTEXTS := $(LINEXTS)",
         "endif",
         "",
         "ifdef DEBUG",
         "  FBCFLAGS += -g",
         "endif",
         "",
         "OBJS = $(patsubst %.bas,$(OBJPATH)/%.o,$(SRCS))",
         "",
         "##########################",
         "",
         ".SUFFIXES:",
         ".SUFFIXES: .bas",
         "",
         "VPATH = .",
         "",
         "%.o : %.bas",
         "\t$(FBC) $(FBCFLAGS_ALL) -m $(MAIN) $(DEFS) -c $< -o $@",
         "",
         "##########################",
         "",
         "all : $(APP)",
         "",
         "$(APP) : $(OBJS)",
         "\t$(FBC) $(FBCFLAGS_ALL) $(OBJS) $(RCS) -x $(APP)",
         "",
         "$(OBJS) : $(INCS)",
         ""});
  // The main object depends on the project header only when there is one:
  // a missing prerequisite would stop every build.
  if (FILEEXISTS(n + ".bi")) {
    PROJLINE(n + ".o : " + n + ".bi");
    PROJLINE("");
  }
  LINES({".PHONY : clean",
         "clean-objs :",
         "\t-rm -f $(OBJS) $(MAIN).obj",
         "",
         "clean : clean-objs",
         "\t-rm -f $(APP)",
         "",
         "distclean : clean",
         "\t-rm -f *.gz *.bz2 *.zip",
         "",
         "##########################",
         "",
         "install : all $(DATS)",
         "\ttest -z \"$(DESTDIR)$(bindir)\" || $(MKDIR_P) \"$(DESTDIR)$(bindir)\"",
         "\t$(INSTALL_PROGRAM) $(srcdir)/$(APP) \"$(DESTDIR)$(bindir)/$(APP)\"",
         "\ttest -z \"$(DESTDIR)$(datadir)/$(Name)\" || $(MKDIR_P) \"$(DESTDIR)$(datadir)/$(Name)\""});
  PROJLINE("\t$(INSTALL_DATA) $(srcdir)/$(MAIN)" + datafile +
           " \"$(DESTDIR)$(datadir)/$(Name)/$(MAIN)" + datafile + "\"");
  LINES({"",
         "uninstall :",
         "\t-rm -f $(DESTDIR)$(bindir)/$(Name)",
         "\t-rm -f -r $(DESTDIR)$(datadir)/$(Name)",
         "",
         "dist-gz : $(SRCS) $(HDRS) $(DATS) $(DOCS) $(EXTS)",
         "\tln -sf $(srcdir) $(DISTNAME)",
         "\ttar -czvf $(DISTNAME).tar.gz \\"});
  SOURCEFILES(project);
  LINES({"\trm -f $(DISTNAME)",
         "",
         "dist-bz2 : $(SRCS) $(HDRS) $(DATS) $(DOCS) $(EXTS)",
         "\tln -sf $(srcdir) $(DISTNAME)",
         "\ttar -cvf $(DISTNAME).tar \\"});
  SOURCEFILES(project);
  LINES({"\trm -f $(DISTNAME)",
         "\tbzip2 -v -9 $(DISTNAME).tar",
         "",
         "dist-zip : $(SRCS) $(HDRS) $(DATS) $(DOCS) $(EXTS) $(LIBS)",
         "\tln -sf $(srcdir) $(DISTNAME)",
         "\tzip -v -9 -r $(DISTNAME).zip \\"});
  SOURCEFILES(project);
  LINES({"\trm -f $(DISTNAME)",
         "",
         "dist-gz-bin : $(APP) $(DATS) $(DOCS) $(HOSTLIBS)",
         "\tln -sf $(srcdir) $(DISTNAME)",
         "\ttar -cvzf $(DISTNAME)_$(HOST).tar.gz \\"});
  BINARYFILES();
  // The program's tar archive carries the host name like the other program
  // archives, so it does not collide with the source archive of dist-bz2.
  LINES({"\trm -f $(DISTNAME)",
         "",
         "dist-bz2-bin : $(APP) $(DATS) $(DOCS) $(HOSTLIBS)",
         "\tln -sf $(srcdir) $(DISTNAME)",
         "\ttar -cvf $(DISTNAME)_$(HOST).tar \\"});
  BINARYFILES();
  LINES({"\trm -f $(DISTNAME)",
         "\tbzip2 -v -9 $(DISTNAME)_$(HOST).tar",
         "",
         "dist-zip-bin : $(APP) $(DATS) $(DOCS)",
         "\tln -sf $(srcdir) $(DISTNAME)",
         "\tzip -v -9 -r $(DISTNAME)_$(HOST).zip \\"});
  BINARYFILES();
  LINES({"\trm -f $(DISTNAME)",
         "",
         "dist : dist-gz",
         "",
         "dist-all : dist-gz dist-bz2 dist-zip dist-gz-bin dist-bz2-bin dist-zip-bin",
         ""});
  WRITE_CODE(fname, /*keep=*/true);
}
