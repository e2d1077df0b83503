// Keys typed on the terminal: its bytes read as they come and decoded, with
// the decoder's two timers kept by the clock (the Esc that may begin a
// key, the paste that goes quiet before its end marker). A wait that a
// signal interrupts goes on for what is left of its time, so a key whose
// bytes arrive in two reads is the same key with or without a signal
// between them.
#pragma once

#include <functional>
#include <utility>

#include "legwise/vt/key_decoder.hpp"

namespace legwise {

class TerminalKeys {
 public:
  TerminalKeys() = default;
  TerminalKeys(int fd, int signalFd, KeyDecoder decoder)
      : fd_(fd), signalFd_(signalFd), decoder_(std::move(decoder)) {}

  struct Next {
    enum class Outcome : std::uint8_t {
      Key,     // `key` is the next key
      Signal,  // the signal pipe has something: service it and ask again
      Ended,   // the terminal's input has ended
    };
    Outcome outcome;
    Key key;
  };
  // The next key; before each wait for more input, `beforeWait` (the host
  // draws its frame).
  Next next(const std::function<void()>& beforeWait);
  // Keys typed ahead thrown away.
  void clear() { decoder_.clear(); }

 private:
  int fd_ = -1;
  int signalFd_ = -1;
  KeyDecoder decoder_;
  long long lastInputMs_ = 0;  // when the last bytes came
  bool ended_ = false;
};

}  // namespace legwise
