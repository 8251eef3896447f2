// Unit tests of the GTK version texts and numbers, and of the choice of the
// signal catalogue that every load makes.
#include <gtest/gtest.h>

#include "xml_support.h"

TEST(GtkVersion, NormalisedText) {
  const struct {
    const char *in, *sep;
    int minimum;
    const char *out;
  } cases[] = {
      {"2.16", ".", 0, "2.16"},     {"2.16.0", ".", 0, "2.16"},
      {"2.24.10", ".", 0, "2.24.10"}, {"3.0", ".", 0, "3"},
      {"3", ".", 0, "3"},           {"3.0.2", ".", 0, "3.0.2"},
      {"2.6.5", ".", 0, "2.8"},     {"1.2", ".", 0, "2.8"},
      {"2", ".", 0, "2.8"},         {"", ".", 0, "2.8"},
      {"2.16", ", ", 3, "2, 16, 0"}, {"3", ", ", 3, "3, 0, 0"},
      {"2 16", ".", 0, "2.16"},     {"2\t18", ".", 0, "2.18"},
      {"2..10", ".", 0, "2.8"},     // two separators end the reading
      {"2.264", ".", 0, "2.8"},     // 264 wraps to 8
      {"3.0.0.7", ".", 0, "3.0.0.7"}, {"3.1.2.3.4", ".", 0, "3.1.2.3"},
      {"3.4abc", ".", 0, "3.4"},    {"x.y", ".", 0, "2.8"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(XMLDATA::GTKVERSSTR(c.in, c.sep, c.minimum), c.out) << c.in;
}

TEST(GtkVersion, NumbersCompareAsVersions) {
  EXPECT_EQ(XMLDATA::GTKVERS("2.16"), 0x02100000u);
  EXPECT_EQ(XMLDATA::GTKVERS("2 16"), XMLDATA::GTKVERS("2.16"));
  EXPECT_LT(XMLDATA::GTKVERS("2.16"), XMLDATA::GTKVERS("3.0"));
  EXPECT_GT(XMLDATA::GTKVERS("2.100"), XMLDATA::GTKVERS("2.16"));
  EXPECT_EQ(XMLDATA::GTKVERS("1.0"), XMLDATA::GTKVERS("2.8"));
  EXPECT_EQ(XMLDATA::GTKVERS("255.255.255.255"), 0xFFFFFFFFu);
}

TEST(GtkVersion, CatalogueFollowsTheHigherVersion) {
  const struct {
    const char *gtkversion;
    bool required;
    const char *requirement;
    bool gtk3;
  } cases[] = {
      {"", false, "", false},      // neither: GTK 2
      {"", true, "3.0", true},     // an empty GTKVERSION still chooses
      {"", true, "2.24", false},
      {"3.4", true, "2.16", true}, // the higher of both
      {"2.16", true, "3.22", true},
      {"3", false, "", true},      // without a requirement: GTKVERSION
      {"2.24", false, "", false},
      {"2.99", true, "2.99.1", false},
  };
  for (const auto &c : cases) {
    xt::Session s;
    s.P().GTKVERSION = c.gtkversion;
    s.P().CHOOSECATALOGUE(c.required, c.requirement);
    EXPECT_EQ(s.ui.SIG, c.gtk3 ? s.ui.SIG3.get() : s.ui.SIG2.get())
        << c.gtkversion << " / " << c.requirement;
    EXPECT_EQ(s.P().GTKVERSION, c.gtkversion); // the choice raises nothing
  }
}
