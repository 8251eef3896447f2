// Tests of the Windows resource script: its text for the icon switch and
// empty fields, doubled quotes in the value strings, and the acceptance of
// every variant by windres.
#include "codeproj_support.h"

using projtest::ProjFiles;

namespace {

// windres of the MinGW binutils, with the system's C preprocessor (the
// MinGW compiler is not needed for a resource script).
std::vector<std::string> WINDRES(const std::string &rc, const std::string &res) {
  return {"x86_64-w64-mingw32-windres", "--preprocessor=cpp",
          "--preprocessor-arg=-DRC_INVOKED", "-i", rc, "-O", "res", "-o", res};
}

// A valid icon of one 1x1 pixel, 32 bits per pixel.
std::string TINYICON() {
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  std::string bmp = le(40, 4) + le(1, 4) + le(2, 4) + le(1, 2) + le(32, 2) +
                    le(0, 4) + le(8, 4) + le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4);
  bmp += le(0xFF0000FFu, 4); // the pixel
  bmp += le(0, 4);           // the AND mask, one row padded to 4 bytes
  std::string dir = le(0, 2) + le(1, 2) + le(1, 2);
  std::string entry = std::string("\x01\x01\x00\x00", 4) + le(1, 2) + le(32, 2) +
                      le(static_cast<uint32_t>(bmp.size()), 4) + le(22, 4);
  return dir + entry + bmp;
}

// text as UTF-16LE, the form of the strings in a compiled resource.
std::string UTF16(const std::string &ascii) {
  std::string s;
  for (char c : ascii) s += c, s += '\0';
  return s;
}

struct RcCase {
  const char *golden;
  uint32_t flags;
  const char *vers, *auth, *year;
};

const RcCase RCCASES[] = {
    {"demo.rc", WIN, "1.0", "Jane Doe", "2024"},
    {"demo_icon.rc", WIN | RC, "1.0", "Jane Doe", "2024"},
    {"demo_empty.rc", WIN, "", "", ""},
    {"demo_quotes.rc", WIN | RC, "1.0 \"beta\"", "Jane \"JD\" Doe", "2024"},
};

} // namespace

TEST_F(ProjFiles, ResourceScriptMatchesGoldenAndWindresAcceptsIt) {
  kt::WriteFile(tmp / "demo.ico", TINYICON());
  for (const RcCase &c : RCCASES) {
    SCOPED_TRACE(c.golden);
    std::remove("demo.rc");
    APP.UIFLAGS = TERMINAL | c.flags;
    p.VERS = c.vers;
    p.AUTH = c.auth;
    p.YEAR = c.year;
    WINRCCODE(p);
    EXPECT_EQ(Log(), "File demo.rc >> Written!\n");
    std::string text = File("demo.rc");
    kt::ExpectGolden(text, std::string("projfiles/") + c.golden);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    std::remove((tmp / "demo.res").c_str());
    auto r = projtest::RunTool(WINDRES("demo.rc", "demo.res"), tmp.path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string res = kt::ReadFile(tmp / "demo.res");
    // The value strings arrive with their quotes as typed.
    EXPECT_NE(res.find(UTF16(std::string("Copyright (c) ") + c.year + " " + c.auth)),
              std::string::npos);
    EXPECT_NE(res.find(UTF16(std::string(c.vers) + '\0')), std::string::npos);
    // The icon is bound only with the icon switch.
    EXPECT_EQ(res.find(TINYICON().substr(22)) != std::string::npos, (c.flags & RC) != 0);
  }
}

TEST_F(ProjFiles, ResourceScriptQuotesTheProjectName) {
  p.NAME = "my \"best\" app";
  APP.UIFLAGS = TERMINAL | WIN;
  WINRCCODE(p);
  const std::string text = File("my \"best\" app.rc");
  EXPECT_NE(text.find("      VALUE \"ProductName\", \"my \"\"best\"\" app\\0\"\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("      VALUE \"OriginalFilename\", \"my \"\"best\"\" app.exe\\0\"\r\n"),
            std::string::npos);
  // windres hands the file name to a shell: give it a plain one.
  kt::WriteFile(tmp / "x.rc", text);
  auto r = projtest::RunTool(WINDRES("x.rc", "x.res"), tmp.path());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(kt::ReadFile(tmp / "x.res").find(UTF16("my \"best\" app.exe")), std::string::npos);
}
