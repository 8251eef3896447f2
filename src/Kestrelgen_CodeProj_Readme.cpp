// Kestrelgen_CodeProj_Readme.cpp: the readme file readme.txt (LF line ends):
// name, synopsis and copyright, then the licence and the long description.
#include "Kestrelgen.h"

void READMECODE(const XMLDATA &project) {
  const std::string fname = "readme.txt";
  if (FILEEXISTS(fname)) return;
  CODEBUF = "\n";
  PROJLINE("  " + project.NAME + " - " + project.DESC);
  PROJLINE("  Copyright (c) " + project.YEAR + " " + project.AUTH);
  if (!project.MAIL.empty()) PROJLINE("    Email: " + project.MAIL);
  if (!project.WEBS.empty()) PROJLINE("  Website: " + project.WEBS);
  PROJLINE("");
  PROJLINE("");
  PROJLINE(T("License") + ":");
  PROJLINE("");
  LIZENSECODE(project, "  ");
  PROJLINE("");
  PROJLINE(T("Description") + ":");
  PROJLINE("");
  DESCRIPTIONCODE(project, "  ");
  PROJLINE("");
  PROJLINE("");
  WRITE_CODE(fname, /*keep=*/true);
}
