// End-to-end tests of the GUI module: the real program, run with "-g" on the
// corpus files and on files with CR LF line ends, leading blanks and no line
// end at the end, writes a module whose string expression gives back the
// GUI-XML file byte for byte (with the closing zero byte for libglade), in
// statements of at most 100 lines each, which fbc compiles in bounded memory.
#include <gtest/gtest.h>

#include "fbexpr.h"
#include "testsupport.h"

namespace {

// Run the program on file (in its own folder) and compare the decoded module
// with the file. libglade files are those that say <glade-interface>.
void ExpectModuleCarries(const kt::ProgramCopy &prog, const std::string &file,
                         const std::string &data) {
  SCOPED_TRACE(file);
  kt::TempDir tmp;
  kt::WriteFile(tmp / file, data);
  kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({tmp / file, "-g", "-T"}, tmp.path()));
  const std::string name = file.substr(0, file.rfind('.'));
  ASSERT_NE(r.text().find("File " + name + "_gui.bas >> Written!"), std::string::npos) << r.text();
  const std::string module = kt::ReadFile(tmp / (name + "_gui.bas"));
  std::string bytes, error;
  size_t longest = 0;
  ASSERT_TRUE(kt::DecodeGuiModule(module, bytes, error, &longest)) << error;
  EXPECT_LE(longest, 100u) << "a statement of the module is longer than 100 lines";
  const bool glade = data.find("<glade-interface") != std::string::npos;
  EXPECT_TRUE(bytes == (glade ? data + '\0' : data))
      << "the module does not carry the file's bytes:\n" << module.substr(0, 2000);
}

TEST(GuiModuleRun, CarriesEveryCorpusFileByteForByte) {
  kt::ProgramCopy prog;
  const std::vector<std::string> files = kt::CorpusFiles();
  ASSERT_EQ(files.size(), kt::CORPUS_SIZE);
  for (const std::string &f : files) {
    if (kt::TemplateDesign(f)) continue; // refused: nothing is written
    const std::string data = kt::ReadFile(kt::CorpusFile(f));
    ExpectModuleCarries(prog, f, data);
    // The same file as an editor on Windows saves it.
    ExpectModuleCarries(prog, f, kt::Crlf(data));
  }
}

TEST(GuiModuleRun, CarriesLeadingBlanksAndTheMissingLastLineEnd) {
  kt::ProgramCopy prog;
  const std::string ui =
      "<?xml version=\"1.0\"?>\n<interface>\n  <object class=\"GtkWindow\" id=\"win\">\n"
      "    <property name=\"title\">  \xE2\x9E\xA3 digits</property>\n"
      "    <property name=\"tooltip-text\">first line\n\tsecond \"line\"</property>\n"
      "  </object>\n</interface>";
  ExpectModuleCarries(prog, "demo.ui", ui);
  ExpectModuleCarries(prog, "demo.ui", kt::Crlf(ui) + "\r\n");
  const std::string glade =
      "<?xml version=\"1.0\"?>\n<glade-interface>\n  <widget class=\"GtkWindow\" id=\"win\">\n"
      "    <property name=\"title\">  x  </property>\n  </widget>\n</glade-interface>";
  ExpectModuleCarries(prog, "demo.glade", glade);
  ExpectModuleCarries(prog, "demo.glade", kt::Crlf(glade));
}

// A file of 30 000 lines, some of them long enough to be split over several
// lines of the module (with quotes where a split would fall), so that
// statements end both between rows and inside one.
TEST(GuiModuleRun, LargeFileInStatementsOfAtMostHundredLines) {
  kt::ProgramCopy prog;
  for (const char *file : {"large.ui", "large.glade"}) {
    const bool glade = std::string(file) == "large.glade";
    std::string data = glade ? "<?xml version=\"1.0\"?>\n<glade-interface>\n  <widget class=\"GtkWindow\" id=\"win\">\n"
                             : "<?xml version=\"1.0\"?>\n<interface>\n  <object class=\"GtkWindow\" id=\"win\">\n";
    for (int i = 3; i < 29998; ++i) {
      data += "    <property name=\"p" + std::to_string(i) + "\">";
      if (i % 7 == 0) data += std::string(300 + i % 200, 'x') + "\"\"" + std::string(250, 'y');
      data += "</property>\n";
    }
    data += glade ? "  </widget>\n</glade-interface>\n" : "  </object>\n</interface>\n";
    ExpectModuleCarries(prog, file, data);
  }
}

} // namespace
