// The wiring plan for every kind of standard input and output, with TERM
// dumb or not: which host, where it draws, where its keys come from, and
// whether the last screen is printed at the end.
#include "legwise/hosts/wiring.hpp"

#include <gtest/gtest.h>

namespace legwise {
namespace {

constexpr Stream T = Stream::Terminal;
constexpr Stream F = Stream::File;
constexpr Stream P = Stream::Pipe;
constexpr auto Screen = Wiring::Host::Screen;
constexpr auto Plain = Wiring::Host::Plain;
constexpr auto None = Wiring::Draw::None;
constexpr auto Stdout = Wiring::Draw::Stdout;
constexpr auto Tty = Wiring::Draw::Tty;

struct Case {
  Stream in, out;
  bool dumb;
  Wiring plan;
};

const Case kCases[] = {
    // in out dumb    host    draw    keys from terminal, last screen to stdout
    {T, T, false, {Screen, Stdout, true, false}},
    {F, T, false, {Screen, Stdout, false, false}},
    {P, T, false, {Screen, Stdout, false, false}},
    {T, F, false, {Screen, Tty, true, true}},
    {T, P, false, {Screen, Tty, true, true}},
    {F, F, false, {Screen, None, false, true}},
    {F, P, false, {Screen, None, false, true}},
    {P, F, false, {Screen, None, false, true}},
    {P, P, false, {Screen, None, false, true}},
    // A dumb terminal that someone types at or reads gets plain lines; with
    // both sides redirected the last screen is printed as always.
    {T, T, true, {Plain, None, false, false}},
    {F, T, true, {Plain, None, false, false}},
    {P, T, true, {Plain, None, false, false}},
    {T, F, true, {Plain, None, false, false}},
    {T, P, true, {Plain, None, false, false}},
    {F, F, true, {Screen, None, false, true}},
    {F, P, true, {Screen, None, false, true}},
    {P, F, true, {Screen, None, false, true}},
    {P, P, true, {Screen, None, false, true}},
};

std::string describe(const Case& c) {
  const char* names = "TFP";
  return std::string("stdin ") + names[static_cast<int>(c.in)] + ", stdout " +
         names[static_cast<int>(c.out)] + (c.dumb ? ", TERM=dumb" : "");
}

TEST(Wiring, EveryStdinStdoutAndDumbTerminal) {
  for (const Case& c : kCases) {
    EXPECT_EQ(planWiring(c.in, c.out, c.dumb, false, false), c.plan) << describe(c);
  }
}

TEST(Wiring, ResultsTakeStdoutInsteadOfTheLastScreen) {
  for (const Case& c : kCases) {
    Wiring plan = c.plan;
    plan.lastScreenToStdout = false;
    EXPECT_EQ(planWiring(c.in, c.out, c.dumb, false, true), plan) << describe(c);
  }
}

TEST(Wiring, PlainAskedIsPlainWhateverTheStreams) {
  for (const Case& c : kCases) {
    EXPECT_EQ(planWiring(c.in, c.out, c.dumb, true, false).host, Plain) << describe(c);
  }
}

// A closed stdin gives no keys: the terminal at stdout is not taken over
// and nothing is printed there, only the failure told on stderr.
TEST(Wiring, AClosedStdinDrawsNothing) {
  Wiring closed;
  closed.inClosed = true;
  for (const Stream out : {T, F, P}) {
    for (const bool results : {false, true}) {
      EXPECT_EQ(planWiring(Stream::Closed, out, false, false, results), closed);
    }
  }
}

// What the Windows build tells of each standard handle: a console (its
// mode can be read), a pipe (GetFileType says so), anything else a file: a
// disk file, or NUL, a character device that is no console. No TERM there.
struct WindowsFacts {
  const char* name;
  bool console;
  bool pipe;
};
constexpr WindowsFacts kConsole{"console", true, false};
constexpr WindowsFacts kDisk{"disk file", false, false};
constexpr WindowsFacts kNul{"NUL", false, false};
constexpr WindowsFacts kPipe{"pipe", false, true};

TEST(Wiring, WindowsConsoleFileOrPipe) {
  struct WindowsCase {
    WindowsFacts in, out;
    Wiring plan;
  };
  const WindowsCase cases[] = {
      {kConsole, kConsole, {Screen, Stdout, true, false}},  // cmd, PowerShell, Terminal
      {kDisk, kConsole, {Screen, Stdout, false, false}},    // legwise2.exe < keys.txt
      {kPipe, kConsole, {Screen, Stdout, false, false}},    // Get-Content keys.txt | ...
      {kNul, kConsole, {Screen, Stdout, false, false}},     // < NUL
      {kConsole, kDisk, {Screen, Tty, true, true}},         // drawn on CONOUT$
      {kConsole, kPipe, {Screen, Tty, true, true}},
      {kDisk, kDisk, {Screen, None, false, true}},
      {kPipe, kPipe, {Screen, None, false, true}},
      {kDisk, kNul, {Screen, None, false, true}},
  };
  for (const WindowsCase& c : cases) {
    const Stream in = streamOf(c.in.console, c.in.pipe);
    const Stream out = streamOf(c.out.console, c.out.pipe);
    EXPECT_EQ(planWiring(in, out, false, false, false), c.plan)
        << "stdin " << c.in.name << ", stdout " << c.out.name;
  }
}

}  // namespace
}  // namespace legwise
