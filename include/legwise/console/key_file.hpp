// Keys from a file or a pipe, for every host: the bytes are read in large
// blocks and decoded one by one (CR, LF and CR LF each end a line; 8 and 127
// are Backspace; 27 is the Esc key, since nothing in a file moves the
// cursor; other control bytes are no key; a UTF-8 byte order mark at the
// start is passed over, and a file that begins with a UTF-16 mark is read
// as the UTF-8 bytes of the same text). A last line with no line end, as
// Notepad saves one, is a line all the same. When the bytes run out, the
// input has ended: the console's "Input past end of file"; a read that
// fails ends the run with its error. How a block is read (and what may
// break the wait for it) is the host's, through KeyBlockSource; what is
// decoded from it is the same everywhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "legwise/console/host.hpp"
#include "legwise/screen/always_inline.hpp"

namespace legwise {

// Keys from bytes, byte by byte.
class FileKeyDecoder {
  static constexpr auto kPlain = [] {
    std::array<bool, 256> table{};
    for (int b = 32; b < 256; ++b) table[static_cast<std::size_t>(b)] = b != 127;
    return table;
  }();

 public:
  // The key for one byte, or Ignored. Inline: typedLine decodes each
  // line's Enter with it.
  Key decode(std::uint8_t byte) {
    const bool afterCr = afterCr_;
    afterCr_ = byte == '\r';
    if (byte == '\r') return Key{KeyKind::Enter, 0};
    if (byte == '\n') return afterCr ? Key{} : Key{KeyKind::Enter, 0};
    if (byte == 8 || byte == 127) return Key{KeyKind::Backspace, 0};
    if (byte == 27) return Key{KeyKind::Esc, 0};
    if (plain(byte)) return Key::character(byte);
    return Key{};
  }
  // Whether the byte is a character key, which decode would hand back as
  // it is: a table, one load a byte where a line's characters are sought.
  static bool plain(std::uint8_t byte) { return kPlain[byte]; }
  // Plain bytes were taken without decode: a line feed after them is a line's end.
  void tookPlain() { afterCr_ = false; }

 private:
  bool afterCr_ = false;
};

// The keys of a whole file's bytes as they stand (no mark looked for), the
// ignored bytes left out, a last line with no line end ended.
std::vector<Key> fileKeys(std::string_view bytes);

// What the first bytes of keys from a file say of their encoding: a byte
// order mark, as Windows editors and PowerShell write one. A UTF-8 mark is
// passed over (the keys after it are the same bytes); UTF-16 text (every
// other byte 0 where it is ASCII) is turned into UTF-8 first.
enum class KeysStart : std::uint8_t {
  Bytes,      // no mark: the keys begin at once
  Utf8Mark,   // EF BB BF: the keys begin after it
  Utf16Le,    // FF FE
  Utf16Be,    // FE FF
  Undecided,  // the bytes so far begin a mark: more must come, or the end
};
KeysStart keysStart(std::string_view first, bool ended);
inline constexpr std::size_t kUtf8MarkLength = 3;
inline constexpr std::size_t kUtf16MarkLength = 2;

// UTF-16 text (after its mark) turned into the UTF-8 bytes of the same
// text, as the bytes come: a character split across reads waits for the
// rest; a lone surrogate, or an odd byte at the very end, is U+FFFD.
class Utf16ToUtf8 {
 public:
  static constexpr std::size_t kRoom = 65536;
  explicit Utf16ToUtf8(bool bigEndian) : bigEndian_(bigEndian) {}
  // Where the next raw bytes go, and how many fit (pending ones moved to
  // the front first).
  char* rawSpace();
  std::size_t rawRoom() const { return kRoom - end_; }
  void gave(std::size_t count) { end_ += count; }
  // No raw bytes will follow: what is pending is the text's last.
  void end() { ended_ = true; }
  bool ended() const { return ended_; }
  // UTF-8 bytes, whole characters, at most `room` of them.
  std::size_t take(char* out, std::size_t room);

 private:
  unsigned unitAt(std::size_t at) const;

  bool bigEndian_;
  bool ended_ = false;
  std::unique_ptr<char[]> raw_{new char[kRoom]};
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

// What one wait for a block of the file gave.
struct BlockRead {
  enum class Outcome : std::uint8_t {
    Bytes,   // `count` bytes are in the buffer (none, where the wait was woken for nothing)
    Ended,   // the file has no more
    Break,   // a break came while the host waited
    Failed,  // the read failed with the errno `count`
  };
  Outcome outcome = Outcome::Bytes;
  std::size_t count = 0;
};

// Where a host's blocks come from: one wait, one read of at most `room` bytes.
class KeyBlockSource {
 public:
  virtual ~KeyBlockSource() = default;
  // Before the wait the host may show the frame (where the input is not
  // ready at once).
  virtual BlockRead readBlock(char* buffer, std::size_t room, const Screen& frame) = 0;
};

class KeyFile {
 public:
  // Large blocks: a file of keys costs few system calls, and a break is
  // still seen within the time this many keys take.
  static constexpr std::size_t kBlock = 65536;

  explicit KeyFile(KeyBlockSource& source) : source_(source) { buffer_[0] = kBlockEnd; }

  // The next key; Break where the wait was broken; EndOfInput once the
  // bytes have run out, and at every call after. A read that fails ends
  // the run (ProgramExit with its errno as inputError).
  Key next(const Screen& frame);
  // Whether the first block has come; start() waits for it (false where a
  // break came first), so that a host may know the input readable before
  // it says anything.
  bool started() const { return started_; }
  bool start(const Screen& frame) { return started_ || takeStart(frame); }
  // The console's ways of taking plain keys at hand without a key each
  // (ConsoleHost::typedAhead, takeTyped and typedLine).
  std::string_view typedAhead(std::size_t most) const {
    return {buffer_.get() + position_, plainEnd(most) - position_};
  }
  void takeTyped(std::size_t count);
  // Where the next key is; taken back to while the block that held it
  // stands (no key has been asked of the host since).
  struct Mark {
    std::size_t position;
    FileKeyDecoder decoder;
  };
  Mark mark() const { return {position_, decoder_}; }
  // The bytes of the block not taken yet.
  std::size_t bytesAtHand() const { return size_ - position_; }
  void rewind(const Mark& mark) {
    position_ = mark.position;
    decoder_ = mark.decoder;
  }
  // A line whose Enter is in the buffer too. Its bytes are decoded as
  // next() would decode them: the byte after its characters must be Enter.
  // The block ends in a byte that is no plain key and no Enter, so the
  // characters are found with no bound but that one. Inline, the usual
  // line (characters, then a line feed, which is Enter after them);
  // anything else apart.
  LEGWISE_ALWAYS_INLINE std::string_view typedLine(std::size_t most) {
    const char* const start = buffer_.get() + position_;
    const auto plain = [](const char* at) {
      return FileKeyDecoder::plain(static_cast<std::uint8_t>(*at));
    };
    const char* end = start;
    while (plain(end)) ++end;
    const auto length = static_cast<std::size_t>(end - start);
    // The usual end, a line feed after characters, decoded in place.
    if (length >= 1 && length <= most && *end == '\n') [[likely]] {
      decoder_.tookPlain();
      position_ += length + 1;
      return {start, length};
    }
    return otherLine(most);
  }

 private:
  // typedLine where the bytes at hand are not characters and their Enter.
  std::string_view otherLine(std::size_t most);
  // Where the plain bytes next in the buffer end, looking at no more than `most`.
  std::size_t plainEnd(std::size_t most) const;
  // The first block: a byte order mark passed over, or UTF-16 decoded
  // from here on, once enough bytes have come to tell. False where a
  // break came first.
  bool takeStart(const Screen& frame);
  // The next block, from the host or through the UTF-16 decoder.
  BlockRead readBlock(const Screen& frame);
  BlockRead readUtf16(const Screen& frame);
  // Whether the block's bytes after its last line end hold a key: a last
  // line, where the file ends with them.
  void noteOpenLine();

  KeyBlockSource& source_;
  FileKeyDecoder decoder_;
  // After the block's bytes, a byte that is no plain key (typedLine's
  // bound).
  static constexpr char kBlockEnd = '\0';
  // Not zeroed: a short run then touches only the pages it reads into.
  std::unique_ptr<char[]> buffer_{new char[kBlock + 1]};
  std::size_t size_ = 0;
  std::size_t position_ = 0;
  bool ended_ = false;
  bool started_ = false;                // the start of the keys has been looked at
  std::size_t keysBegin_ = 0;           // where the block's keys begin (after a mark)
  bool scanned_ = true;                 // the block was looked at for an open line
  bool lineOpen_ = false;               // keys were read since the last line end
  std::unique_ptr<Utf16ToUtf8> utf16_;  // the file is UTF-16
};

}  // namespace legwise
