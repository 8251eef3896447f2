/*
 * Runs a program copy with -v, expects success, echoes the output.
 */
#include <gtest/gtest.h>
#include "testsupport.h"
TEST(Placeholder, Runs) { kt::ProgramCopy p; auto r = kt::Run(p.exe(), kt::RunOptions::Args({"-v"})); EXPECT_EQ(r.exitCode, 0) << r.output; std::cout << r.output; }
