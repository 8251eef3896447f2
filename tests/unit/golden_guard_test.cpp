// A guard of the golden files: with KESTRELGEN_UPDATE_GOLDEN=1 every golden
// comparison rewrites its file and asserts nothing, which is right for the
// one test whose text changed on purpose and wrong for a whole suite run. A
// run of the suite with the variable set fails here, loudly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(GoldenFiles, AreComparedNotRewritten) {
  const char *update = std::getenv("KESTRELGEN_UPDATE_GOLDEN");
  EXPECT_FALSE(update && std::string(update) == "1")
      << "KESTRELGEN_UPDATE_GOLDEN=1 is set: every golden file of this run was rewritten, none compared. "
         "Unset it and run the suite again; set it only for the test whose text changed on purpose.";
}
