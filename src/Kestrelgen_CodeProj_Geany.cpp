// Kestrelgen_CodeProj_Geany.cpp: the Geany project file NAME.geany (LF line
// ends): indentation, project folder, the main program and the build menu.
#include "Kestrelgen.h"

void GEANYCODE(const XMLDATA &project) {
  const std::string fname = project.NAME + ".geany";
  if (FILEEXISTS(fname)) return;
  const std::string &n = project.NAME, &p = project.PATH;
  CODEBUF = "\n";
  PROJLINE("[indentation]");
  PROJLINE("indent_width=2");
  PROJLINE("indent_type=0");
  PROJLINE("indent_hard_tab_width=2");
  PROJLINE("detect_indent=false");
  PROJLINE("indent_mode=2");
  PROJLINE("");
  PROJLINE("[project]");
  PROJLINE("name=" + n);
  PROJLINE("base_path=" + p);
  PROJLINE("make_in_base_path=true");
  PROJLINE("description=" + project.DESC);
  PROJLINE("run_cmd=\"./" + n + "\"");
  PROJLINE("");
  PROJLINE("[long line marker]");
  PROJLINE("long_line_behaviour=1");
  PROJLINE("long_line_column=72");
  PROJLINE("");
  PROJLINE("[files]");
  PROJLINE("current_page=0");
  PROJLINE("FILE_NAME_0=0;FreeBasic;0;16;1;1;1;" + p + "/" + n + ".bas;0;2");
  PROJLINE("");
  PROJLINE("[build-menu]");
  PROJLINE("EX_00_LB=" + T("_Run project"));
  PROJLINE("EX_00_CM=\"./" + n + "\"");
  PROJLINE("EX_00_WD=%p");
  PROJLINE("FreeBasicFT_00_LB=" + T("_Compile project"));
  // -export: the signal connection looks the handlers up in the executable.
  PROJLINE("FreeBasicFT_00_CM=fbc -exx -w all -export \"" + n + ".bas\"");
  PROJLINE("FreeBasicFT_00_WD=%p");
  PROJLINE("filetypes=FreeBasic;");
  WRITE_CODE(fname, /*keep=*/true);
}
