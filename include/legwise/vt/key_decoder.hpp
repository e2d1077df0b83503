// The terminal's key decoder: bytes from a terminal in, keys out. Pure: no
// I/O and no clock; the caller says when the Esc timeout passed. (Keys from
// a file are the console's: key_file.hpp.)
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "legwise/console/host.hpp"
#include "legwise/screen/cp437.hpp"

namespace legwise {

// The terminal's own signal characters (termios VINTR, VQUIT, VSUSP), read
// as keys at their place in the stream: the line discipline's signals would
// overtake the keys typed before them. 0: none.
struct SignalChars {
  std::uint8_t interrupt = 3;  // Ctrl+C: Break; byte 3 is Break whatever this is
  std::uint8_t quit = 0;       // Quit
  std::uint8_t suspend = 0;    // Suspend
};

// Keys from a terminal: CSI and SS3 sequences in their common forms, split
// reads, UTF-8 to code page 437, bracketed paste. A sequence longer than any
// real key (kMaxSequence) is dropped as it comes, so an endless one costs
// linear time and constant memory.
class KeyDecoder {
 public:
  static constexpr int kEscTimeoutMs = 50;
  // A paste whose end marker never comes (lost, cut off with the link, or a
  // start typed by hand) ends once no byte has come for this long. A
  // terminal writes a paste in one go, so its bytes follow each other within
  // a millisecond or two even over a slow link's jitter, and a marker split
  // across reads 20 ms apart still arrives whole; a key typed by hand a
  // tenth of a second later is a key again.
  static constexpr int kPasteQuietMs = 60;
  static constexpr std::size_t kMaxSequence = 32;
  explicit KeyDecoder(Charset charset = Charset::Utf8, SignalChars signalChars = {})
      : charset_(charset), signals_(signalChars) {}
  void feed(std::string_view bytes);
  // Called when kEscTimeoutMs passed with no byte and partial() holds: a lone
  // Esc becomes the Esc key.
  void timeout();
  bool partial() const { return !buffer_.empty(); }
  // Inside a bracketed paste: keys are taken as pasted text.
  bool pasting() const { return paste_; }
  // Called when kPasteQuietMs passed with no byte inside a paste.
  void endPaste() { paste_ = false; }
  // Bytes held for a sequence not yet complete: at most kMaxSequence.
  std::size_t pending() const { return buffer_.size(); }
  bool hasKey() const { return !keys_.empty(); }
  Key take();
  void clear();

 private:
  // What one look at the bytes from a place made of them.
  struct Step {
    enum class Outcome : std::uint8_t {
      Complete,  // a key's bytes (or a byte that is no key), `used` of them, taken
      NeedMore,  // a key begun and not ended: nothing taken until more bytes come
      Dropped,   // `used` bytes that make no key passed over
    };
    Outcome outcome;
    std::size_t used;
  };
  static constexpr Step complete(std::size_t used) { return {Step::Outcome::Complete, used}; }
  static constexpr Step needMore() { return {Step::Outcome::NeedMore, 0}; }
  static constexpr Step dropped(std::size_t used) { return {Step::Outcome::Dropped, used}; }

  void decode(bool flush);
  Step decodeEscape(std::size_t i, bool flush);
  Step decodeUtf8(std::size_t i, bool flush);
  Step dropLong(std::size_t read);
  void push(Key k);
  void enter();

  Charset charset_;
  SignalChars signals_;
  bool paste_ = false;
  bool afterCr_ = false;
  bool skipping_ = false;  // inside an over-long sequence, up to its final byte
  std::string buffer_;
  std::deque<Key> keys_;
};

}  // namespace legwise
