// What terminfo, NO_COLOR and the locale make of a terminal: the cursor
// given back in the shape the user configured (the Linux console its own
// way), colours from the entry, none with NO_COLOR, xterm's ways for an
// unknown TERM.
#include "legwise/terminal/terminfo.hpp"

#include <gtest/gtest.h>

namespace legwise {
namespace {

TEST(Terminfo, CapabilitiesOfKnownAndUnknownTerminals) {
  const TermCaps xterm = detectCaps("xterm-256color", false, true);
  EXPECT_EQ(xterm.cursorShapeReset, "\x1b[0 q");
  EXPECT_EQ(xterm.colours, 16);
  EXPECT_TRUE(xterm.bce);
  EXPECT_EQ(detectCaps("linux", false, true).cursorShapeReset, "\x1b[?0c");
  EXPECT_EQ(detectCaps("xterm-256color", true, true).colours, 0);
  EXPECT_EQ(detectCaps("no-such-terminal", false, false).colours, 16);
  EXPECT_FALSE(detectCaps("no-such-terminal", false, false).utf8);
}

}  // namespace
}  // namespace legwise
