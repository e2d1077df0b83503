// What the terminal says of itself through its compiled terminfo entry,
// read here in the term(5) format (no terminfo library is loaded, so a
// program linked against the system's libraries maps one object less at
// every start). The entry is looked for where ncurses looks: $TERMINFO,
// ~/.terminfo, each folder of $TERMINFO_DIRS (an empty one naming the
// system's), then the system's folders; in each, under TERM's first
// letter (or its code in hexadecimal, as some systems lay it out). A TERM
// that could leave those folders (a slash, or a name that starts with a
// dot) names no entry. Where TERM has no entry the xterm ways are taken,
// which nearly every terminal emulator follows.
//
// A file is taken only where ncurses' reader would take it, else the search
// goes on to the next folder, as ncurses' does; and only a regular file is
// read, so that nothing named like the entry can hold up the start.
//
// The cursor is given back with DECSCUSR 0, the shape the user configured,
// not with terminfo's Se, which names one fixed shape (xterm's: a steady
// block); the Linux console keeps its own form.
#include "legwise/terminal/terminfo.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "system_calls.hpp"

namespace legwise {

namespace {

// The standard order of the capabilities in an entry.
constexpr std::size_t kAutoRightMargin = 1;  // boolean am
constexpr std::size_t kEatNewline = 4;       // boolean xenl
constexpr std::size_t kBackColorErase = 28;  // boolean bce
constexpr std::size_t kMaxColors = 13;       // number colors
constexpr std::size_t kColumnAddress = 8;    // string hpa
constexpr std::size_t kRepeatChar = 121;     // string rep
constexpr std::size_t kRowAddress = 127;     // string vpa
constexpr std::size_t kCursorUp = 19;        // string cuu1

// The largest entry of each format, which bounds some of its counts.
constexpr int kLegacyLimit = 4096;
constexpr int kWideLimit = 32768;
// The names are read up to this many bytes; the rest of a longer field is
// not skipped but read as what follows it, as ncurses reads it.
constexpr int kNamesRead = 512;
// ncurses reads one byte more than the largest entry (32 KiB) and judges
// what it got; a longer file's tail is never looked at.
constexpr std::size_t kFileRead = 32769;

int shortAt(const unsigned char* p) {
  const int v = p[0] | (p[1] << 8);
  return v >= 0x8000 ? v - 0x10000 : v;
}

int wordAt(const unsigned char* p) {
  const std::uint32_t v =
      p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(v);
}

// The bytes of a file from the front: a read past the end gets what there
// is, and only the caller says whether that is enough.
class Cursor {
 public:
  Cursor(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  // Up to count bytes; how many there were.
  std::size_t take(std::size_t count) {
    const std::size_t got = std::min(count, size_ - at_);
    at_ += got;
    return got;
  }
  bool takeAll(std::size_t count) { return take(count) == count; }
  const unsigned char* here() const { return bytes_ + at_; }

 private:
  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The extended part after the standard one (user-defined capabilities,
// which the program never asks): only whether it holds together. An
// extended header that counts nothing is no extended part.
bool extendedPartSound(Cursor& in, bool wide) {
  const int limit = wide ? kWideLimit : kLegacyLimit;
  const unsigned char* header = in.here();
  if (!in.takeAll(10)) return true;
  int counts[5];
  bool any = false;
  for (std::size_t i = 0; i < 5; ++i) {
    counts[i] = shortAt(header + i * 2);
    any = any || counts[i] > 0;
  }
  if (!any) return true;
  const int booleans = counts[0];
  const int numbers = counts[1];
  const int strings = counts[2];
  const int usage = counts[3];
  const int tableSize = counts[4];
  for (const int count : counts) {
    if (count < 0) return false;
  }
  // The names of all of them follow the strings' offsets.
  const int names = booleans + numbers + strings;
  if (names >= limit / 2 || usage >= limit || tableSize >= limit) return false;
  if (!in.takeAll(static_cast<std::size_t>(booleans))) return false;
  if (booleans % 2 != 0) in.take(1);
  if (!in.takeAll(static_cast<std::size_t>(numbers) * (wide ? 4 : 2))) return false;
  if (strings + names >= limit / 2) return false;
  if (!in.takeAll(static_cast<std::size_t>(strings + names) * 2)) return false;
  return in.takeAll(static_cast<std::size_t>(tableSize));
}

}  // namespace

// Read as ncurses 6.4 reads a compiled entry (term(5)), refusing what it
// refuses: a header with a count out of range, any part cut short, an
// extended part that does not hold together. A string whose offset leaves
// the table, or that has no NUL before the table ends, is absent.
std::optional<TerminfoEntry> parseTerminfo(const unsigned char* bytes, std::size_t size) {
  Cursor in{bytes, size};
  if (!in.takeAll(12)) return std::nullopt;
  const int magic = bytes[0] | (bytes[1] << 8);
  if (magic != 0432 && magic != 01036) return std::nullopt;
  const bool wide = magic == 01036;  // numbers of 32 bits, else 16
  const int limit = wide ? kWideLimit : kLegacyLimit;
  const std::size_t numberSize = wide ? 4 : 2;
  const int namesSize = shortAt(bytes + 2);
  const int booleans = shortAt(bytes + 4);
  const int numbers = shortAt(bytes + 6);
  const int strings = shortAt(bytes + 8);
  const int tableSize = shortAt(bytes + 10);
  // Counts past the standard's are read (and skipped) as ncurses 6.4 reads
  // them.
  if (namesSize < 0 || booleans < 0 || numbers < 0 || strings < 0 || tableSize < 0 ||
      strings * 2 >= limit) {
    return std::nullopt;
  }
  in.take(static_cast<std::size_t>(std::min(namesSize, kNamesRead)));
  const unsigned char* booleanAt = in.here();
  if (!in.takeAll(static_cast<std::size_t>(booleans))) return std::nullopt;
  if ((namesSize + booleans) % 2 != 0) in.take(1);  // numbers start on an even byte
  const unsigned char* numberAt = in.here();
  if (!in.takeAll(static_cast<std::size_t>(numbers) * numberSize)) return std::nullopt;
  const unsigned char* offsetAt = in.here();
  const unsigned char* tableAt = offsetAt;
  if (strings > 0) {
    if (!in.takeAll(static_cast<std::size_t>(strings) * 2)) return std::nullopt;
    tableAt = in.here();
    if (!in.takeAll(static_cast<std::size_t>(tableSize))) return std::nullopt;
  }
  if (tableSize % 2 != 0) in.take(1);
  if (!extendedPartSound(in, wide)) return std::nullopt;

  TerminfoEntry entry;
  const auto flag = [&](std::size_t index) {
    return index < static_cast<std::size_t>(booleans) && booleanAt[index] == 1;
  };
  entry.bce = flag(kBackColorErase);
  entry.wrapsLate = flag(kAutoRightMargin) && flag(kEatNewline);
  if (kMaxColors < static_cast<std::size_t>(numbers)) {
    const unsigned char* p = numberAt + kMaxColors * numberSize;
    entry.colors = wide ? wordAt(p) : shortAt(p);
  }
  // A string from its offset into the table up to its NUL; none where it
  // is absent, cancelled (negative) or leaves the table.
  const auto text = [&](std::size_t index) -> std::optional<std::string_view> {
    if (index >= static_cast<std::size_t>(strings)) return std::nullopt;
    const int offset = shortAt(offsetAt + index * 2);
    if (offset < 0 || offset >= tableSize) return std::nullopt;
    const auto* start = reinterpret_cast<const char*>(tableAt) + offset;
    const void* nul = std::memchr(start, '\0', static_cast<std::size_t>(tableSize - offset));
    if (nul == nullptr) return std::nullopt;
    return std::string_view(start, static_cast<std::size_t>(static_cast<const char*>(nul) - start));
  };
  entry.hpa = text(kColumnAddress).has_value();
  entry.vpa = text(kRowAddress).has_value();
  entry.rep = text(kRepeatChar).has_value();
  entry.upByIndex = text(kCursorUp) == "\x1bM";
  return entry;
}

// Only a regular file is read: the open does not wait (a FIFO's would, for
// a writer), and a device named like the entry (a link to /dev/tty) is not
// read from, so no file in a terminfo folder can hold up the start.
std::optional<TerminfoEntry> readTerminfoFile(const std::string& path) {
  const int fd = sys::openFile(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  if (!sys::isRegularFile(fd)) {
    sys::closeFile(fd);
    return std::nullopt;
  }
  static unsigned char buffer[kFileRead];
  std::size_t size = 0;
  for (ssize_t n = 0; size < sizeof buffer; size += static_cast<std::size_t>(n)) {
    n = sys::readSome(fd, reinterpret_cast<char*>(buffer) + size, sizeof buffer - size);
    if (n <= 0) break;
  }
  sys::closeFile(fd);
  return parseTerminfo(buffer, size);
}

namespace {

using Found = std::optional<TerminfoEntry>;

// The entry in one folder, under the first letter or its hexadecimal code.
Found findIn(const std::string& folder, const std::string& term) {
  if (folder.empty()) return std::nullopt;
  static const char kHex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term[0]);
  const std::string hex{kHex[first >> 4], kHex[first & 15]};
  if (Found entry = readTerminfoFile(folder + "/" + term[0] + "/" + term)) return entry;
  return readTerminfoFile(folder + "/" + hex + "/" + term);
}

Found findSystem(const std::string& term) {
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    if (Found entry = findIn(folder, term)) return entry;
  }
  return std::nullopt;
}

// Each file is read into an entry of its own: one refused leaves nothing
// behind for the next.
Found findEntry(const std::string& term) {
  if (const char* dir = std::getenv("TERMINFO"); dir != nullptr) {
    if (Found entry = findIn(dir, term)) return entry;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr) {
    if (Found entry = findIn(std::string(home) + "/.terminfo", term)) return entry;
  }
  if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs != nullptr) {
    std::string list = dirs;
    for (std::size_t from = 0; from <= list.size();) {
      const std::size_t end = std::min(list.find(':', from), list.size());
      const std::string folder = list.substr(from, end - from);
      if (Found entry = folder.empty() ? findSystem(term) : findIn(folder, term)) return entry;
      from = end + 1;
    }
  }
  return findSystem(term);
}

}  // namespace

TermCaps detectCaps(const char* term, bool noColor, Charset charset) {
  TermCaps caps;
  caps.charset = charset;
  const std::string name = term != nullptr ? term : "";
  const bool safe = !name.empty() && name[0] != '.' && name.find('/') == std::string::npos;
  if (const Found entry = safe ? findEntry(name) : std::nullopt) {
    caps.colours = entry->colors >= 16 ? 16 : entry->colors >= 8 ? 8 : 0;
    caps.bce = entry->bce;
    caps.columnAddress = entry->hpa;
    caps.rowAddress = entry->vpa;
    caps.repeat = entry->rep;
    caps.upByIndex = entry->upByIndex;
    caps.wrapsLate = entry->wrapsLate;
  }
  if (name == "linux") {
    caps.linuxConsole = true;
    caps.cursorShapeReset = "\x1b[?0c";
  }
  if (noColor) caps.colours = 0;
  return caps;
}

}  // namespace legwise
