// The program on a terminal that misbehaves, end to end on a pty: a paste
// whose end never comes, a signal between a key's bytes, a stop that no
// shell can resume, a fatal signal while the terminal takes no output, a
// terminal left non-blocking, signals blocked at exec, a Latin-1 locale,
// terminfo entries that are a FIFO or a link to the terminal.
// Each case would fail on a program that mishandles it; each ends with the
// terminal's modes as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pty.hpp"

namespace legwise::e2e {
namespace {

constexpr const char* kLegend = "usable zone entries";

// The hour's answer as the form shows it: row 5 from column 2.
std::string hourAnswer(const Pty& pty) {
  const std::string row = pty.row(5);
  return row.size() > 1 ? row.substr(1, row.find(' ', 1) - 1) : "";
}

// The program ends by itself within ms, with status 0 and the terminal's
// modes as they were.
void expectCleanEnd(Pty& pty, int ms) {
  const int status = pty.waitExit(ms);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(pty.sameModesAsBefore());
}

// Ctrl+C, the pause, a key: the end every case that keeps going takes.
void breakAndEnd(Pty& pty) {
  pty.send("\x03");
  ASSERT_TRUE(pty.waitFor("Hit any key to return to system")) << pty.screen();
  pty.pump(500);
  pty.send("x");
  expectCleanEnd(pty, 5000);
}

TEST(HostileTerminal, APasteWhoseEndNeverComesLocksNoKey) {
  Pty pty;
  ASSERT_TRUE(pty.waitFor(kLegend));
  pty.send("\x1b[200~1");
  pty.pump(100);
  pty.send("5");
  pty.pump(20);
  pty.send("\x7f");  // Backspace
  pty.pump(20);
  pty.send("0");
  pty.pump(100);
  EXPECT_EQ(hourAnswer(pty), "10") << pty.screen();
  pty.send("\x1b");  // Esc
  pty.pump(150);
  EXPECT_EQ(pty.row(5), "") << pty.screen();
  breakAndEnd(pty);
}

TEST(HostileTerminal, PastesSplitNestedWholeAndLarge) {
  Pty pty;
  ASSERT_TRUE(pty.waitFor(kLegend));
  // Markers split across reads 20 ms apart: the hour 10 pasted.
  for (const char* part : {"\x1b[20", "0~1", "0\x1b[2", "01~"}) {
    pty.send(part);
    pty.pump(20);
  }
  pty.send("\r");
  ASSERT_TRUE(pty.waitFor("min")) << pty.screen();
  // Nested starts and doubled ends: the minute 30.
  pty.send("\x1b[200~\x1b[200~30\x1b[201~\x1b[201~\r");
  ASSERT_TRUE(pty.waitFor("a/p")) << pty.screen();
  // The rest of the road in one paste, its line ends as Enter.
  pty.send("\x1b[200~p\rEST\r2\r6\r15\ra\rPST\r\x1b[201~");
  ASSERT_TRUE(pty.waitFor("Again ?")) << pty.screen();
  EXPECT_NE(pty.screen().find("10 hours  45  minutes"), std::string::npos) << pty.screen();
  // A megabyte pasted at the Again prompt: refused, and the keys still act.
  pty.send("\x1b[200~" + std::string(1 << 20, '7') + "\x1b[201~\r");
  pty.pump(300);
  ASSERT_TRUE(pty.waitFor("Again ?"));
  pty.send("n\r");
  expectCleanEnd(pty, 10000);
}

TEST(HostileTerminal, ASignalBetweenAKeysBytesChangesNoKey) {
  Pty pty;
  ASSERT_TRUE(pty.waitFor(kLegend));
  pty.send("12");
  pty.pump(50);
  // Left in two reads, a resize signal between them; then 3 over the 2.
  pty.send("\x1b");
  pty.pump(5);
  pty.signal(SIGWINCH);
  pty.pump(5);
  pty.send("[D");
  pty.pump(30);
  pty.send("3");
  pty.pump(100);
  EXPECT_EQ(hourAnswer(pty), "13") << pty.screen();
  // A UTF-8 character split after its first byte, a continue between.
  pty.send("\x1b");
  pty.pump(150);
  pty.send("\xc3");
  pty.pump(5);
  pty.signal(SIGCONT);
  pty.pump(5);
  pty.send("\xa9");
  pty.pump(100);
  EXPECT_EQ(hourAnswer(pty), "\xc3\xa9") << pty.screen();
  EXPECT_EQ(pty.bells(), 0);
  breakAndEnd(pty);
}

// The program leads its session here, so its process group is orphaned:
// a stop would never come, nor a shell to resume it.
TEST(HostileTerminal, CtrlZWhereNoShellCanResumeIsInert) {
  Pty pty;
  ASSERT_TRUE(pty.waitFor(kLegend));
  pty.send("1");
  pty.pump(50);
  pty.send("\x1a");  // Ctrl+Z
  pty.pump(200);
  EXPECT_EQ(pty.modes().c_lflag & ICANON, 0U) << "the modes left the program's";
  EXPECT_GE(pty.bells(), 1);
  pty.send("\x04");  // Ctrl+D, which a cooked terminal takes as the input's end
  pty.pump(200);
  ASSERT_TRUE(pty.running());
  pty.send("\r");
  ASSERT_TRUE(pty.waitFor("min")) << pty.screen();
  EXPECT_EQ(hourAnswer(pty), "1");
  breakAndEnd(pty);
}

TEST(HostileTerminal, AFatalSignalEndsPromptlyOnATerminalThatTakesNoOutput) {
  Pty pty;
  ASSERT_TRUE(pty.waitFor(kLegend));
  // Nothing read from here on: each resize redraws the whole form until the
  // terminal's buffer is full and the program's write waits.
  for (int i = 0; i < 150; ++i) {
    pty.signal(SIGWINCH);
    usleep(2000);
  }
  usleep(200000);
  const auto start = std::chrono::steady_clock::now();
  pty.signal(SIGTERM);
  const int status = pty.waitExit(3000, false);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  ASSERT_TRUE(WIFSIGNALED(status)) << "still running after " << ms << " ms";
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_LT(ms, 1000);
  EXPECT_TRUE(pty.sameModesAsBefore());
}

std::string roadScreen() {
  std::ifstream f(LEGWISE_E2E_DIR "/road.txt");
  std::stringstream text;
  text << f.rdbuf();
  std::string s = text.str();
  const std::string answered = "Again ? n";
  s.replace(s.find(answered), answered.size(), "Again ?");
  return s;
}

TEST(HostileTerminal, ATerminalLeftNonBlockingLosesNoFrame) {
  PtyOptions options;
  options.nonBlocking = true;
  Pty pty(options);
  ASSERT_TRUE(pty.waitFor(kLegend));
  // The frames meet a full buffer while nothing is read.
  for (int i = 0; i < 150; ++i) {
    pty.signal(SIGWINCH);
    usleep(2000);
  }
  usleep(200000);
  pty.pump(200);
  for (const char* answer : {"10", "30", "p", "EST", "2", "6", "15", "a", "PST"}) {
    pty.send(std::string(answer) + "\r");
    pty.pump(20);
  }
  ASSERT_TRUE(pty.waitFor("Again ?")) << pty.screen();
  pty.pump(100);
  std::string shown;
  for (int r = 1; r <= 25; ++r) shown += pty.row(r) + "\n";
  EXPECT_EQ(shown, roadScreen());
  pty.send("n\r");
  expectCleanEnd(pty, 5000);
  EXPECT_EQ(pty.wire().find("write error"), std::string::npos);
}

TEST(HostileTerminal, SignalsBlockedAtExecAreHandled) {
  PtyOptions options;
  options.blocked = {SIGWINCH, SIGTERM};
  Pty pty(options);
  ASSERT_TRUE(pty.waitFor(kLegend));
  pty.resize(60, 20);
  EXPECT_TRUE(pty.waitFor("this one is 60x20", 3000)) << pty.screen();
  pty.signal(SIGTERM);
  const int status = pty.waitExit(3000);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(pty.sameModesAsBefore());
}

// A Latin-1 locale made for the test (localedef, from Debian's locales).
TEST(HostileTerminal, ALatin1LocaleEchoesItsCharacters) {
  char dir[] = "/tmp/legwise2-locale-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string locale = std::string(dir) + "/en_US.ISO-8859-1";
  const std::string make = "localedef -i en_US -f ISO-8859-1 " + locale + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef could not make the locale";
  PtyOptions options;
  options.env = {"LANG=en_US.ISO-8859-1", "LOCPATH=" + std::string(dir)};
  options.utf8 = false;
  {
    Pty pty(options);
    ASSERT_TRUE(pty.waitFor(kLegend));
    const std::size_t mark = pty.wire().size();
    const int bells = pty.bells();
    pty.send("\xe9\xfc");  // é and ü as Latin-1 bytes
    pty.pump(150);
    const std::string echoed = pty.wire().substr(mark);
    EXPECT_NE(echoed.find("\xe9\xfc"), std::string::npos) << echoed;
    EXPECT_EQ(pty.bells(), bells);
    breakAndEnd(pty);
  }
  std::system(("rm -rf " + std::string(dir)).c_str());
}

// $TERMINFO's entry for TERM a FIFO (whose open waits for a writer that
// never comes) or a link to the terminal (whose read would take the keys):
// neither is read, the system's entry is taken, and the first frame comes.
TEST(HostileTerminal, ATerminfoEntryThatIsNoFileHoldsNothingUp) {
  char dir[] = "/tmp/legwise2-terminfo-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string folder = std::string(dir) + "/x";
  const std::string entry = folder + "/xterm-256color";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  for (const char* kind : {"a FIFO", "a link to /dev/tty"}) {
    unlink(entry.c_str());
    ASSERT_EQ(kind[2] == 'F' ? mkfifo(entry.c_str(), 0600) : symlink("/dev/tty", entry.c_str()), 0);
    PtyOptions options;
    options.env = {"TERMINFO=" + std::string(dir)};
    Pty pty(options);
    ASSERT_TRUE(pty.waitFor(kLegend)) << kind << "\n" << pty.screen();
    pty.send("12");
    pty.pump(100);
    EXPECT_EQ(hourAnswer(pty), "12") << kind;
    breakAndEnd(pty);
  }
  std::system(("rm -rf " + std::string(dir)).c_str());
}

}  // namespace
}  // namespace legwise::e2e
