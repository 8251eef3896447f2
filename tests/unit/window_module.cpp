// window_module.cpp: the unit tests link the window's code into their own
// program instead of loading the window module; before the first test the
// application object gets the window's table, as a loaded module gives it.
#include <gtest/gtest.h>

#include "kelto/Kestrelgen_kelto_Gtk.h"

namespace {

class WindowTable : public ::testing::Environment {
public:
  void SetUp() override { APP.WINOPS = KELTO_WINDOW(); }
};

const ::testing::Environment *const TABLE = ::testing::AddGlobalTestEnvironment(new WindowTable);

} // namespace
