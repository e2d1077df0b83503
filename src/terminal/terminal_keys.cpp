// The terminal's keys; see the header.
#include "terminal_keys.hpp"

#include <cerrno>

#include "system_calls.hpp"

namespace legwise {

// Hands out decoded keys first, then a remembered end of input, and only then waits, so keys read
// before the end are not lost.
TerminalKeys::Next TerminalKeys::next(const std::function<void()>& beforeWait) {
  for (;;) {
    if (decoder_.hasKey()) return {Next::Outcome::Key, decoder_.take()};
    if (ended_) return {Next::Outcome::Ended, Key{KeyKind::EndOfInput, 0}};
    int timeout = -1;
    if (decoder_.partial() || decoder_.pasting()) {
      const int limit = decoder_.partial() ? KeyDecoder::kEscTimeoutMs : KeyDecoder::kPasteQuietMs;
      // Counted from the last input, not from this pass, so an interrupted wait does not start the
      // limit again.
      const long long left = lastInputMs_ + limit - sys::nowMs();
      if (left <= 0) {
        if (decoder_.partial()) {
          decoder_.timeout();
        } else {
          decoder_.endPaste();
        }
        continue;
      }
      timeout = static_cast<int>(left);
    }
    // With input already waiting the callback is skipped, so keys typed ahead are not held up by
    // drawing.
    if (!sys::readyNow(fd_)) beforeWait();
    struct pollfd p[2] = {{fd_, POLLIN, 0}, {signalFd_, POLLIN, 0}};
    const int ready = sys::pollFor(p, 2, timeout);
    if (ready < 0) return {Next::Outcome::Ended, Key{KeyKind::EndOfInput, 0}};
    // None ready: the time ran out, or a signal interrupted the wait; the
    // clock tells which.
    if (ready == 0) continue;
    // The signal pipe goes first; input that is ready as well stays unread for the next call.
    if ((p[1].revents & POLLIN) != 0) return {Next::Outcome::Signal, Key{}};
    if ((p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
      char buf[4096];
      const ssize_t n = sys::readSome(fd_, buf, sizeof buf);
      if (n > 0) {
        lastInputMs_ = sys::nowMs();
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
      } else if (n == 0 || errno != EAGAIN) {
        ended_ = true;
      }
    }
  }
}

}  // namespace legwise
