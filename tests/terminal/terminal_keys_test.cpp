// The terminal's keys over a pipe, with the system's poll replaced as a
// mock of the POSIX layer: a key whose bytes come in two reads with a
// signal between them is the same key; the Esc timeout and a paste's quiet
// still end their waits.
#include "terminal_keys.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>

#include "support/support.hpp"
#include "system_calls.hpp"

namespace legwise {
namespace {

// What the mock does: at the first wait with a time limit, the rest of a
// key is written and the wait is interrupted, as a signal would; at each
// wait without one, the next bytes queued are written first, and a wait
// that would last for ever fails after two seconds instead.
struct Script {
  int writeFd = -1;
  std::string restOfKey;
  bool interrupted = false;
  std::deque<std::string> later;
};
Script gScript;

int scriptedPoll(struct pollfd* fds, nfds_t count, int timeoutMs) {
  if (timeoutMs > 0 && !gScript.interrupted && !gScript.restOfKey.empty()) {
    gScript.interrupted = true;
    EXPECT_EQ(write(gScript.writeFd, gScript.restOfKey.data(), gScript.restOfKey.size()),
              static_cast<ssize_t>(gScript.restOfKey.size()));
    errno = EINTR;
    return -1;
  }
  if (timeoutMs < 0) {
    if (!gScript.later.empty()) {
      const std::string bytes = gScript.later.front();
      gScript.later.pop_front();
      EXPECT_EQ(write(gScript.writeFd, bytes.data(), bytes.size()),
                static_cast<ssize_t>(bytes.size()));
    }
    const int ready = ::poll(fds, count, 2000);
    if (ready != 0) return ready;
    errno = EBADF;
    return -1;
  }
  return ::poll(fds, count, timeoutMs);
}

class TerminalKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(input_), 0);
    ASSERT_EQ(pipe(signals_), 0);
    gScript = Script{};
    gScript.writeFd = input_[1];
    sys::pollFunction() = scriptedPoll;
    keys_ = TerminalKeys(input_[0], signals_[0], KeyDecoder());
  }
  void TearDown() override {
    sys::pollFunction() = ::poll;
    for (int fd : {input_[0], input_[1], signals_[0], signals_[1]}) close(fd);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(input_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  Key next() {
    const TerminalKeys::Next n = keys_.next([] {});
    return n.outcome == TerminalKeys::Next::Outcome::Key ? n.key : Key{KeyKind::EndOfInput, 0};
  }

  int input_[2] = {-1, -1};
  int signals_[2] = {-1, -1};
  TerminalKeys keys_;
};

TEST_F(TerminalKeysTest, AKeySplitByAnInterruptedWaitIsTheSameKey) {
  struct Case {
    const char* first;
    const char* rest;
    Key key;
  };
  const Case cases[] = {
      {"\x1b", "[D", Key{KeyKind::Left, 0}},
      {"\x1b[1;5", "C", Key{KeyKind::Right, 0}},
      {"\xc3", "\xa9", Key::character(0x82)},      // é
      {"\xe2\x94", "\x80", Key::character(0xC4)},  // ─
  };
  for (const Case& c : cases) {
    SetUp();
    gScript.restOfKey = c.rest;
    type(c.first);
    EXPECT_EQ(next(), c.key) << c.first;
    EXPECT_TRUE(gScript.interrupted);
    type("x");
    EXPECT_EQ(next(), Key::character('x'));
    TearDown();
  }
}

TEST_F(TerminalKeysTest, TheEscTimeoutAndAPastesQuietStillEndTheirWaits) {
  type("\x1b");
  EXPECT_EQ(next(), testing::key(KeyKind::Esc));
  // A paste whose end never comes: once it goes quiet, Backspace is a key.
  type("\x1b[200~1");
  EXPECT_EQ(next(), Key::character('1'));
  gScript.later = {"\x7f"};
  EXPECT_EQ(next(), testing::key(KeyKind::Backspace));
}

}  // namespace
}  // namespace legwise
