// Tests of readme.txt: identity lines for full and empty fields, the licence
// and description blocks, the log of a write, and an existing readme.
#include "codeproj_support.h"

using projtest::ProjFiles;

namespace {

class Readme : public ProjFiles {
protected:
  void SetUp() override {
    ProjFiles::SetUp();
    // Must follow the base SetUp, which resets UIFLAGS to TERMINAL alone; the base TearDown puts
    // the earlier flags back.
    APP.UIFLAGS = TERMINAL | README;
  }
};

} // namespace

TEST_F(Readme, FullProjectWithLicenceAndDescription) {
  p.LICE = "Test Licence 1.0";
  kt::WriteFile(tmp / "demo.desc", "A longer description.\n\nSecond paragraph.\n");
  READMECODE(p);
  kt::ExpectGolden(File("readme.txt"), "projfiles/readme_full.txt");
  // Log() restarts the capture, so it is taken once, after the write; the expected order is
  // licence, description, readme.
  const std::string log = Log();
  const std::string lic = kt::FixtureFile("projfiles") + "/data/Test.lic";
  EXPECT_EQ(log, "File " + lic + " >> Read!\nFile " + tmp.path() +
                     "/demo.desc >> Read!\nFile readme.txt >> Written!\n");
}

TEST_F(Readme, EmptyFieldsNoLicenceNoDescription) {
  // LICE is already empty from FILLDEMO and no demo.desc exists, so the log holds the write line
  // alone.
  p.MAIL = p.WEBS = p.YEAR = "";
  READMECODE(p);
  kt::ExpectGolden(File("readme.txt"), "projfiles/readme_empty.txt");
  EXPECT_EQ(Log(), "File readme.txt >> Written!\n");
}

TEST_F(Readme, OnlyMailOrOnlyWebsite) {
  p.WEBS = "";
  READMECODE(p);
  // The match runs on to "License:", so a leftover Website line in between would break it.
  EXPECT_NE(File("readme.txt").find("  Copyright (c) 2024 Jane Doe\n    Email: jane@example.org\n\n\nLicense:\n"),
            std::string::npos);
  // Without the old file, the second search can only find text from the second call.
  std::remove("readme.txt");
  p.MAIL = "";
  p.WEBS = "https://example.org";
  READMECODE(p);
  EXPECT_NE(File("readme.txt").find("  Copyright (c) 2024 Jane Doe\n  Website: https://example.org\n\n\nLicense:\n"),
            std::string::npos);
}
