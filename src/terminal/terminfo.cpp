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
// The cursor is given back with DECSCUSR 0, the shape the user configured,
// not with terminfo's Se, which names one fixed shape (xterm's: a steady
// block); the Linux console keeps its own form.
#include "legwise/terminal/terminfo.hpp"

#include <fcntl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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

constexpr std::size_t kMaxEntry = 32768;  // term(5) entries are at most 4 KiB (legacy) or 32 KiB

struct Entry {
  bool bce = false;
  int colors = -1;  // absent
  bool hpa = false;
  bool vpa = false;
  bool rep = false;
  bool upByIndex = false;
  bool wrapsLate = false;
};

int shortAt(const unsigned char* p) {
  const int v = p[0] | (p[1] << 8);
  return v >= 0x8000 ? v - 0x10000 : v;
}

long wordAt(const unsigned char* p) {
  const std::uint32_t v =
      p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<long>(static_cast<std::int32_t>(v));
}

// The two capabilities from an entry's bytes; false where they are no
// entry.
bool parseEntry(const unsigned char* bytes, std::size_t size, Entry& entry) {
  if (size < 12) return false;
  const int magic = shortAt(bytes);
  const std::size_t numberSize = magic == 01036 ? 4 : magic == 0432 ? 2 : 0;
  if (numberSize == 0) return false;
  const int namesSize = shortAt(bytes + 2);
  const int booleans = shortAt(bytes + 4);
  const int numbers = shortAt(bytes + 6);
  const int strings = shortAt(bytes + 8);
  if (namesSize < 0 || booleans < 0 || numbers < 0 || strings < 0) return false;
  std::size_t at = 12 + static_cast<std::size_t>(namesSize);
  const std::size_t booleansAt = at;
  at += static_cast<std::size_t>(booleans);
  at += at % 2;  // numbers start on an even byte
  const std::size_t numbersAt = at;
  if (numbersAt + static_cast<std::size_t>(numbers) * numberSize > size) return false;
  if (kBackColorErase < static_cast<std::size_t>(booleans)) {
    entry.bce = bytes[booleansAt + kBackColorErase] == 1;
  }
  if (kEatNewline < static_cast<std::size_t>(booleans)) {
    entry.wrapsLate =
        bytes[booleansAt + kAutoRightMargin] == 1 && bytes[booleansAt + kEatNewline] == 1;
  }
  if (kMaxColors < static_cast<std::size_t>(numbers)) {
    const unsigned char* p = bytes + numbersAt + kMaxColors * numberSize;
    const long v = numberSize == 4 ? wordAt(p) : shortAt(p);
    entry.colors = v >= 0 ? static_cast<int>(v > 65535 ? 65535 : v) : -1;
  }
  // A string is there where its offset is not negative (absent, cancelled).
  const std::size_t stringsAt = numbersAt + static_cast<std::size_t>(numbers) * numberSize;
  if (stringsAt + static_cast<std::size_t>(strings) * 2 > size) return false;
  const auto present = [&](std::size_t index) {
    return index < static_cast<std::size_t>(strings) && shortAt(bytes + stringsAt + index * 2) >= 0;
  };
  entry.hpa = present(kColumnAddress);
  entry.vpa = present(kRowAddress);
  entry.rep = present(kRepeatChar);
  // The table of strings follows their offsets.
  const std::size_t tableAt = stringsAt + static_cast<std::size_t>(strings) * 2;
  if (present(kCursorUp)) {
    const std::size_t at =
        tableAt + static_cast<std::size_t>(shortAt(bytes + stringsAt + kCursorUp * 2));
    entry.upByIndex =
        at + 2 < size && bytes[at] == 0x1b && bytes[at + 1] == 'M' && bytes[at + 2] == 0;
  }
  return true;
}

bool readEntry(const std::string& path, Entry& entry) {
  const int fd = sys::openFile(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  static unsigned char buffer[kMaxEntry];
  std::size_t size = 0;
  for (ssize_t n = 0; size < sizeof buffer; size += static_cast<std::size_t>(n)) {
    n = sys::readSome(fd, reinterpret_cast<char*>(buffer) + size, sizeof buffer - size);
    if (n <= 0) break;
  }
  sys::closeFile(fd);
  return parseEntry(buffer, size, entry);
}

// The entry in one folder, under the first letter or its hexadecimal code.
bool findIn(const std::string& folder, const std::string& term, Entry& entry) {
  if (folder.empty()) return false;
  static const char kHex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term[0]);
  const std::string hex{kHex[first >> 4], kHex[first & 15]};
  return readEntry(folder + "/" + term[0] + "/" + term, entry) ||
         readEntry(folder + "/" + hex + "/" + term, entry);
}

bool findSystem(const std::string& term, Entry& entry) {
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    if (findIn(folder, term, entry)) return true;
  }
  return false;
}

bool findEntry(const std::string& term, Entry& entry) {
  if (const char* dir = std::getenv("TERMINFO"); dir != nullptr && findIn(dir, term, entry)) {
    return true;
  }
  if (const char* home = std::getenv("HOME");
      home != nullptr && findIn(std::string(home) + "/.terminfo", term, entry)) {
    return true;
  }
  if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs != nullptr) {
    std::string list = dirs;
    for (std::size_t from = 0; from <= list.size();) {
      const std::size_t end = std::min(list.find(':', from), list.size());
      const std::string folder = list.substr(from, end - from);
      if (folder.empty() ? findSystem(term, entry) : findIn(folder, term, entry)) return true;
      from = end + 1;
    }
  }
  return findSystem(term, entry);
}

}  // namespace

TermCaps detectCaps(const char* term, bool noColor, Charset charset) {
  TermCaps caps;
  caps.charset = charset;
  const std::string name = term != nullptr ? term : "";
  const bool safe = !name.empty() && name[0] != '.' && name.find('/') == std::string::npos;
  Entry entry;
  if (safe && findEntry(name, entry)) {
    caps.colours = entry.colors >= 16 ? 16 : entry.colors >= 8 ? 8 : 0;
    caps.bce = entry.bce;
    caps.columnAddress = entry.hpa;
    caps.rowAddress = entry.vpa;
    caps.repeat = entry.rep;
    caps.upByIndex = entry.upByIndex;
    caps.wrapsLate = entry.wrapsLate;
  }
  if (name == "linux") {
    caps.linuxConsole = true;
    caps.cursorShapeReset = "\x1b[?0c";
  }
  if (noColor) caps.colours = 0;
  return caps;
}

}  // namespace legwise
