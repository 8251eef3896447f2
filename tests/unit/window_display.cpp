// window_display.cpp: the X errors that the shared test display causes and
// the window tests must not die of. The tests that run at once share one
// display, and their windows come and go; a pointer query of this program's
// GTK can name a window that another test program destroyed meanwhile, and
// GDK would end this program for it (BadWindow of QueryPointer). Such an
// error is passed over; every other one still goes to GDK's handler.
#include <gtest/gtest.h>

#include "window_fixture.h"

// Xlib after gtest: its macros (None) would clash with gtest's names.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <gdk/gdkx.h>

namespace kw {

namespace {

int (*gdkhandler)(::Display *, XErrorEvent *) = nullptr;

int PassOver(::Display *display, XErrorEvent *error) {
  if (error->error_code == BadWindow && error->request_code == X_QueryPointer) return 0;
  return gdkhandler ? gdkhandler(display, error) : 0;
}

} // namespace

void PassOverGoneWindows() {
  int (*previous)(::Display *, XErrorEvent *) = XSetErrorHandler(PassOver);
  if (previous != PassOver) gdkhandler = previous;
}

} // namespace kw

// A pointer query of a window that is gone is passed over; the display
// still answers afterwards.
TEST(TestDisplay, APointerQueryOfAGoneWindowEndsNoTest) {
  if (!kw::Display()) GTEST_SKIP() << "no X display";
  ::Display *display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, gone);
  Window root, child;
  int rx, ry, wx, wy;
  unsigned int mask;
  EXPECT_FALSE(XQueryPointer(display, gone, &root, &child, &rx, &ry, &wx, &wy, &mask));
  XSync(display, False);
  EXPECT_TRUE(XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &wx, &wy, &mask));
}
