// What terminfo, NO_COLOR and the locale make of a terminal: the cursor
// given back in the shape the user configured (the Linux console its own
// way), colours from the entry, none with NO_COLOR, xterm's ways for an
// unknown TERM.
#include "legwise/terminal/terminfo.hpp"

#include <gtest/gtest.h>

namespace legwise {
namespace {

TEST(Terminfo, CapabilitiesOfKnownAndUnknownTerminals) {
  const TermCaps xterm = detectCaps("xterm-256color", false, Charset::Utf8);
  EXPECT_EQ(xterm.cursorShapeReset, "\x1b[0 q");
  EXPECT_EQ(xterm.colours, 16);
  EXPECT_TRUE(xterm.bce);
  EXPECT_EQ(detectCaps("linux", false, Charset::Utf8).cursorShapeReset, "\x1b[?0c");
  EXPECT_EQ(detectCaps("xterm-256color", true, Charset::Utf8).colours, 0);
  EXPECT_EQ(detectCaps("no-such-terminal", false, Charset::Ascii).colours, 16);
  EXPECT_EQ(detectCaps("no-such-terminal", false, Charset::Latin1).charset, Charset::Latin1);
}

}  // namespace
}  // namespace legwise
