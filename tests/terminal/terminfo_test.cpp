// What a terminal's compiled terminfo entry, NO_COLOR and the locale make of
// it: colours and bce from the system's entries (a 32-bit entry, xterm's)
// and from entries compiled for the test into $TERMINFO (legacy format,
// laid out by first letter or its hexadecimal code); xterm's ways for an
// unknown TERM and for one that would leave the terminfo folders; the
// cursor given back in the shape the user configured.
#include "legwise/terminal/terminfo.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace legwise {
namespace {

TEST(Terminfo, TheSystemsEntries) {
  const TermCaps xterm = detectCaps("xterm-256color", false, Charset::Utf8);
  EXPECT_EQ(xterm.cursorShapeReset, "\x1b[0 q");
  EXPECT_EQ(xterm.colours, 16);
  EXPECT_TRUE(xterm.bce);
  EXPECT_EQ(detectCaps("xterm", false, Charset::Utf8).colours, 8);
  EXPECT_FALSE(detectCaps("tmux-256color", false, Charset::Utf8).bce);
  EXPECT_TRUE(detectCaps("tmux-256color", false, Charset::Utf8).upByIndex);
  EXPECT_FALSE(xterm.upByIndex);
  EXPECT_TRUE(xterm.repeat && xterm.rowAddress && xterm.columnAddress);
  EXPECT_EQ(detectCaps("vt100", false, Charset::Utf8).colours, 0);
  EXPECT_EQ(detectCaps("linux", false, Charset::Utf8).cursorShapeReset, "\x1b[?0c");
  EXPECT_EQ(detectCaps("xterm-256color", true, Charset::Utf8).colours, 0);
  EXPECT_EQ(detectCaps("no-such-terminal", false, Charset::Latin1).charset, Charset::Latin1);
  for (const char* unknown : {"no-such-terminal", "", "../x/xterm-256color", "x/../../etc"}) {
    const TermCaps caps = detectCaps(unknown, false, Charset::Utf8);
    EXPECT_EQ(caps.colours, 16) << unknown;
    EXPECT_FALSE(caps.bce) << unknown;
  }
}

TEST(Terminfo, EntriesCompiledIntoTerminfo) {
  char dir[] = "/tmp/legwise2-terminfo-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::ofstream(std::string(dir) + "/lw.src") << "lw-eight|eight colours and bce,\n"
                                                 "  bce, colors#8, cols#80, lines#25,\n"
                                                 "lw-mono|no colours,\n  cols#80,\n";
  const std::string tic = "tic -o " + std::string(dir) + " " + dir + "/lw.src 2>/dev/null";
  ASSERT_EQ(std::system(tic.c_str()), 0);
  setenv("TERMINFO", dir, 1);
  const TermCaps eight = detectCaps("lw-eight", false, Charset::Utf8);
  EXPECT_EQ(eight.colours, 8);
  EXPECT_TRUE(eight.bce);
  EXPECT_EQ(detectCaps("lw-mono", false, Charset::Utf8).colours, 0);
  // The same entry under its first letter's code, as some systems lay it out.
  const std::string move = "mkdir -p " + std::string(dir) + "/6c && mv " + dir + "/l/lw-eight " +
                           dir + "/6c/ && rm -r " + dir + "/l";
  ASSERT_EQ(std::system(move.c_str()), 0);
  EXPECT_TRUE(detectCaps("lw-eight", false, Charset::Utf8).bce);
  unsetenv("TERMINFO");
  EXPECT_FALSE(detectCaps("lw-eight", false, Charset::Utf8).bce);
  std::system(("rm -rf " + std::string(dir)).c_str());
}

}  // namespace
}  // namespace legwise
