// Unit tests of the GUI module's string expression, read back with a strict
// decoder of the FreeBASIC forms the writer emits: it gives exactly the bytes
// of the GUI-XML file (every corpus file with both loaders, as it is and with
// CR LF line ends, and small files for each awkward kind of text); control
// bytes stand outside the literals; no split tears a quote pair or a UTF-8
// character apart; module lines stay short.
#include <glib.h>

#include "codebas_support.h"
#include "fbexpr.h"

namespace {

struct Module {
  std::string text;  // the whole GUI module
  std::string bytes; // its expression, decoded
  std::string error; // why it could not be decoded
  bool decoded = false;
};

// Write data as the project's GUI-XML file and run the GUI module's writer
// with the given loader.
Module Write(const std::string &data, XMLFORMAT format) {
  cbt::Env env;
  kt::TempDir dir;
  XMLDATA &p = APP.PROJECT;
  p.PATH = dir.path();
  p.NAME = "demo";
  p.EXT = format == XMLFORMAT::BUILDER ? ".ui" : ".glade";
  p.FORMAT = format;
  kt::WriteFile(dir / ("demo" + p.EXT), data);
  env.Enter(dir.path());
  GUICODE(p);
  Module m;
  m.text = kt::ReadFile(dir / "demo_gui.bas");
  m.decoded = kt::DecodeGuiModule(m.text, m.bytes, m.error);
  EXPECT_FALSE(APP.FAILED) << env.Log();
  return m;
}

std::string Printable(const std::string &s) {
  std::string r;
  for (unsigned char c : s.substr(0, 60)) {
    if (c >= 0x20 && c < 0x7F) r += char(c);
    else r += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
  }
  return s.size() > 60 ? r + "..." : r;
}

size_t LongestLine(const std::string &text) {
  size_t longest = 0;
  for (size_t at = 0; at < text.size();) {
    size_t e = text.find('\n', at);
    if (e == std::string::npos) e = text.size();
    longest = std::max(longest, e - at);
    at = e + 1;
  }
  return longest;
}

// Both loaders: the decoded expression is the file, with the closing zero
// byte for libglade; a file of UTF-8 text gives a module of UTF-8 text.
void ExpectCarriesTheFile(const std::string &data) {
  const bool utf8 = g_utf8_validate(data.data(), static_cast<gssize>(data.size()), nullptr);
  for (XMLFORMAT format : {XMLFORMAT::BUILDER, XMLFORMAT::LIBGLADE}) {
    const bool glade = format == XMLFORMAT::LIBGLADE;
    SCOPED_TRACE(glade ? "libglade" : "GtkBuilder");
    const Module m = Write(data, format);
    ASSERT_TRUE(m.decoded) << m.error << "\n" << m.text;
    EXPECT_TRUE(m.bytes == (glade ? data + '\0' : data))
        << "decoded: " << Printable(m.bytes) << "\nfile:    " << Printable(data);
    if (utf8) {
      EXPECT_TRUE(g_utf8_validate(m.text.data(), static_cast<gssize>(m.text.size()), nullptr))
          << "a split tears a UTF-8 character apart";
    }
    EXPECT_LE(LongestLine(m.text), 2 * 240 + 10u);
  }
}

TEST(CodeBasGui, SmallFilesDecodeToTheirBytes) {
  struct Case {
    const char *what;
    std::string data;
  } cases[] = {
      {"empty file", ""},
      {"one line without line end", "<interface/>"},
      {"a line end only", "\n"},
      {"no line end at the end", "<interface>\n</interface>"},
      {"leading blanks and a blank line",
       "<a>\n  <p>  \xE2\x9E\xA3 digits</p>\n    \n   </a>\n"},
      {"text lines that do not end in >", "<p>first line\nsecond\n\n\tthird</p>\n"},
      {"CR LF line ends", "<a>\r\n  <b>x</b>\r\n\r\n</a>\r\n"},
      {"CR LF, no line end at the end", "<a>\r\n</a>"},
      {"a lone CR and a CR before the end", "<a>\r<b/>\n\r"},
      {"TABs", "\t<a>\t\t</a>\t\n\t\n"},
      {"quotes", "\"\n\"\"\n<a b=\"\">\"x\"</a>\n"},
      {"control bytes", std::string("a\x01" "b\x1B[0m\x7F\x0C\nc\x1F", 12)},
      {"a zero byte", std::string("a\0b\n\0", 5)},
      {"240 bytes", std::string(240, 'a') + "\n"},
      {"241 bytes", std::string(241, 'a') + "\n"},
      {"240 bytes and CR LF", std::string(240, 'a') + "\r\n" + std::string(241, 'b') + "\r\n"},
      {"480 and 481 bytes", std::string(480, 'a') + "\n" + std::string(481, 'a')},
      {"a line of quotes", std::string(300, '"') + "\n" + "x" + std::string(301, '"')},
      {"UTF-8 across the split points",
       std::string(239, 'a') + [] {
         std::string s;
         for (int i = 0; i < 200; ++i) s += "\xE2\x9E\xA3";
         return s;
       }() + "\n"},
      {"control bytes between long texts",
       std::string(239, 'a') + "\x0C" + std::string(239, 'b') + "\x0C\x0C" + std::string(500, 'c')},
      {"many control bytes", [] {
         std::string s;
         for (int i = 0; i < 2000; ++i) s += "a\x01";
         return s + "\n";
       }()},
      {"bytes that are no UTF-8 text", std::string(300, '\x80') + "\"" + std::string(300, '\xBF')},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ExpectCarriesTheFile(c.data);
  }
}

// A quote, a pair or a longer run of quotes at every position around the
// first and the second split point of a line.
TEST(CodeBasGui, QuotesAtTheSplitPointsDecodeToTheirBytes) {
  std::string data;
  for (size_t at = 225; at <= 250; ++at)
    for (const char *quotes : {"\"", "\"\"", "\"\"\""}) {
      data += std::string(at, 'a') + quotes + std::string(30, 'b') + "\n";
      data += std::string(at + 234, 'a') + quotes + std::string(30, 'b') + "\n";
      data += std::string(at / 2, 'a') + std::string(at / 2, '"') + "z\n";
    }
  ExpectCarriesTheFile(data);
  ExpectCarriesTheFile(kt::Crlf(data));
}

TEST(CodeBasGui, CorpusFilesDecodeToTheirBytes) {
  size_t files = 0;
  for (const std::string &f : kt::CorpusFiles()) {
    SCOPED_TRACE(f);
    const std::string data = kt::ReadFile(kt::CorpusFile(f));
    ASSERT_FALSE(data.empty());
    ExpectCarriesTheFile(data);
    ExpectCarriesTheFile(kt::Crlf(data));
    ++files;
  }
  EXPECT_EQ(files, kt::CORPUS_SIZE) << "GUI-XML files in " << KESTRELGEN_CORPUS_DIR;
}

// The rows as they stand in the module: text in literals, control bytes and
// line ends as CHR(n) after them.
TEST(CodeBasGui, ControlBytesStandOutsideTheLiterals) {
  const std::string a240(240, 'a');
  struct Case {
    std::string data, rows; // rows: the module after the assignment head
  } cases[] = {
      {"", "\"\"\n"},
      {"\n", "\"\" & CHR(10)\n"},
      {"x\r\n", "\"x\" & CHR(13) & CHR(10)\n"},
      {"\r\n\r\n", "\"\" & CHR(13) & CHR(10) & _\n\"\" & CHR(13) & CHR(10)\n"},
      {"a\x0C" "b\x1B\x1B[1m\x7F", "\"a\" & CHR(12) & \"b\" & CHR(27) & CHR(27) & \"[1m\" & CHR(127)\n"},
      {"\x1B" "x", "\"\" & CHR(27) & \"x\"\n"},
      {"  \t\"q\" ", "\"  \t\"\"q\"\" \"\n"},
      // A piece after a full module line begins the next one.
      {a240 + "\r\n", "\"" + a240 + "\" & _\nCHR(13) & CHR(10)\n"},
      {a240 + "b\r", "\"" + a240 + "\"& _\n\"b\" & CHR(13)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Printable(c.data));
    const Module m = Write(c.data, XMLFORMAT::BUILDER);
    const size_t at = m.text.find("\nGUIstr =_\n");
    ASSERT_NE(at, std::string::npos) << m.text;
    EXPECT_EQ(m.text.substr(at + 11), c.rows);
  }
}

// The decoder is the yardstick of the tests above: it must refuse what a
// FreeBASIC compiler would refuse or read differently.
// The expression is cut into statements of 100 lines, the head line
// included: 99 lines of a file fill one, the 100th begins the next.
TEST(CodeBasGui, StatementsOfAtMostHundredLines) {
  for (size_t lines : {1u, 98u, 99u, 100u, 198u, 199u, 1000u}) {
    SCOPED_TRACE(lines);
    std::string data;
    for (size_t i = 0; i < lines; ++i) data += "<p" + std::to_string(i) + "/>\n";
    const Module m = Write(data, XMLFORMAT::LIBGLADE);
    ASSERT_TRUE(m.decoded) << m.error;
    EXPECT_TRUE(m.bytes == data + '\0');
    std::string bytes, error;
    size_t longest = 0;
    kt::DecodeGuiModule(m.text, bytes, error, &longest);
    EXPECT_EQ(longest, std::min<size_t>(lines, 99) + 1);
    size_t appends = 0;
    for (size_t at = m.text.find("\nGUIstr &=_\n"); at != std::string::npos;
         at = m.text.find("\nGUIstr &=_\n", at + 1))
      ++appends;
    EXPECT_EQ(appends, (lines + 98) / 99 - 1);
  }
}

TEST(CodeBasGui, DecoderRefusesOtherForms) {
  const std::string head = "' comment\n\nGUIstr =_\n";
  struct Case {
    std::string body;
    bool ok;
    std::string bytes;
  } cases[] = {
      {"\"a\"\"b\" & CHR(10) & _\n\"c\"& _\n\"d\" & CHR(0)\n", true, std::string("a\"b\ncd\0", 7)},
      {"\"a\n\"\n", false, ""},            // a literal over two lines
      {"\"a\" & _\n", false, ""},          // continued into nothing
      {"\"a\"", false, ""},                // no line end after the statement
      {"\"a\"\n\"b\"\n", false, ""},       // a second statement
      {"\"a\" \"b\"\n", false, ""},        // no operator
      {"\"a\" & _ \n\"b\"\n", false, ""},  // text after the continuation
      {"\"a\tb\r\"\n", false, ""},         // a CR inside a literal
      {"CHR(256)\n", false, ""},
      {"CHR()\n", false, ""},
      {"CHR(10) & \"a\"& \"b\"\n", true, "\nab"},
      {"CHR(10)& \"a\"\n", false, ""},     // & glued to CHR(...)
      {"\"a\" &\"b\"\n", false, ""},
      {"chr(10)\n", false, ""},
      {"\"a\" & CHR(10)\nGUIstr &=_\n\"b\"\n", true, "a\nb"}, // an appending statement
      {"\"a\"\napp.GUIstr &=_\n\"b\"\n", false, ""},  // another variable's
      {"\"a\"\nGUIstr &=_\n", false, ""},              // appending nothing
      {"\"a\"\nGUIstr =_\n\"b\"\n", false, ""},     // a second assignment
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Printable(c.body));
    std::string bytes, error;
    EXPECT_EQ(kt::DecodeGuiModule(head + c.body, bytes, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes);
    }
  }
  std::string bytes, error;
  EXPECT_TRUE(kt::DecodeGuiModule("app.GUIstr =_\n\"x\"\n", bytes, error)) << error;
  EXPECT_FALSE(kt::DecodeGuiModule("' GUIstr is not set here\n", bytes, error));
}

} // namespace
