// What a terminal's compiled terminfo entry, NO_COLOR and the locale make of
// it: colours and bce from the system's entries (a 32-bit entry, xterm's)
// and from entries compiled for the test into $TERMINFO (legacy format,
// laid out by first letter or its hexadecimal code); xterm's ways for an
// unknown TERM and for one that would leave the terminfo folders; the
// cursor given back in the shape the user configured. Then files that are
// no sound entry: a table of crafted ones, each refused or taken as ncurses
// takes it and a refused one leaving nothing behind for the next folder's;
// and ncurses' own reader as the oracle over every entry of the system and
// over entries cut and mutated.
#include "legwise/terminal/terminfo.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace legwise {
namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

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

// A folder of the test's own, gone at the end.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/legwise2-terminfo-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void writeFile(const std::string& path, const Bytes& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The source compiled by tic (with extended capabilities) into the folder.
bool compile(const std::string& folder, const std::string& source) {
  writeFile(folder + "/entry.src", source);
  const std::string tic = "tic -x -o " + folder + " " + folder + "/entry.src 2>/dev/null";
  return std::system(tic.c_str()) == 0;
}

TEST(Terminfo, EntriesCompiledIntoTerminfo) {
  TempDir dir;
  ASSERT_TRUE(compile(dir.path(),
                      "lw-eight|eight colours and bce,\n  bce, colors#8, cols#80, lines#25,\n"
                      "lw-mono|no colours,\n  cols#80,\n"));
  setenv("TERMINFO", dir.path().c_str(), 1);
  const TermCaps eight = detectCaps("lw-eight", false, Charset::Utf8);
  EXPECT_EQ(eight.colours, 8);
  EXPECT_TRUE(eight.bce);
  EXPECT_EQ(detectCaps("lw-mono", false, Charset::Utf8).colours, 0);
  // The same entry under its first letter's code, as some systems lay it out.
  fs::create_directories(dir.path() + "/6c");
  fs::rename(dir.path() + "/l/lw-eight", dir.path() + "/6c/lw-eight");
  fs::remove_all(dir.path() + "/l");
  EXPECT_TRUE(detectCaps("lw-eight", false, Charset::Utf8).bce);
  unsetenv("TERMINFO");
  EXPECT_FALSE(detectCaps("lw-eight", false, Charset::Utf8).bce);
}

// The file's parts, from its header.
struct Layout {
  std::size_t booleans, numbers, offsets, table, extended, end;
  int tableSize;
};

int shortAt(const Bytes& b, std::size_t at) {
  const int v = static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
  return v >= 0x8000 ? v - 0x10000 : v;
}

void setShort(Bytes& b, std::size_t at, int v) {
  b[at] = static_cast<char>(v & 0xff);
  b[at + 1] = static_cast<char>((v >> 8) & 0xff);
}

Layout layoutOf(const Bytes& b) {
  Layout l{};
  const std::size_t width = shortAt(b, 0) == 01036 ? 4 : 2;
  l.booleans = 12 + static_cast<std::size_t>(shortAt(b, 2));
  l.numbers = l.booleans + static_cast<std::size_t>(shortAt(b, 4));
  l.numbers += l.numbers % 2;
  l.offsets = l.numbers + static_cast<std::size_t>(shortAt(b, 6)) * width;
  l.table = l.offsets + static_cast<std::size_t>(shortAt(b, 8)) * 2;
  l.tableSize = shortAt(b, 10);
  l.extended = l.table + static_cast<std::size_t>(l.tableSize);
  l.extended += l.extended % 2;
  l.end = b.size();
  return l;
}

// What the program makes of TERM=lw-craft, as the cases below compare it.
struct Seen {
  int colours;
  bool bce, hpa, vpa, rep, upByIndex, wrapsLate;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "colours " << s.colours << " bce " << s.bce << " hpa " << s.hpa << " vpa " << s.vpa
             << " rep " << s.rep << " up " << s.upByIndex << " late " << s.wrapsLate;
}

Seen seen(const char* term) {
  const TermCaps c = detectCaps(term, false, Charset::Utf8);
  return {c.colours, c.bce, c.columnAddress, c.rowAddress, c.repeat, c.upByIndex, c.wrapsLate};
}

// The crafted entry: every capability the program reads set, and an
// extended part; the 32-bit one the same with a number only 32 bits hold.
constexpr const char* kCrafted =
    "lw-craft|crafted,\n  am, bce, xenl, colors#8, cols#80, lines#25,\n"
    "  cuu1=\\EM, hpa=\\E[%i%p1%dG, rep=%p1%c\\E[%p2%{1}%-%db, vpa=\\E[%i%p1%dd,\n"
    "  AX, Tc, XM#1, Ms=\\E]52;%p1%s;%p2%s\\007,\n";
constexpr const char* kCraftedWide =
    "lw-craft|crafted,\n  am, bce, xenl, colors#8, cols#80, lines#25, pairs#0x10000,\n"
    "  cuu1=\\EM, hpa=\\E[%i%p1%dG, rep=%p1%c\\E[%p2%{1}%-%db, vpa=\\E[%i%p1%dd,\n"
    "  AX, Tc, XM#1, Ms=\\E]52;%p1%s;%p2%s\\007,\n";
// The entry of the same name further on, which a refused file falls back
// to: too short to overwrite what a refused file might leave behind.
constexpr const char* kFallback = "lw-craft|fallback,\n  cols#80,\n";
constexpr Seen kTaken{8, true, true, true, true, true, true};
constexpr Seen kRefused{0, false, false, false, false, false, false};

// The string capabilities by their index in the standard order.
constexpr std::size_t kHpa = 8;
constexpr std::size_t kVpa = 127;
constexpr std::size_t kRep = 121;

#ifdef LEGWISE_TERMINFO_ORACLE
// ncurses' verdict on each file: a line of values, "refused" or "crashed".
std::vector<std::string> oracle(const std::vector<std::string>& paths, const std::string& dir) {
  std::ofstream(dir + "/oracle.in") << [&] {
    std::string list;
    for (const std::string& p : paths) list += p + "\n";
    return list;
  }();
  const std::string run = std::string(LEGWISE_TERMINFO_ORACLE) + " < " + dir + "/oracle.in > " +
                          dir + "/oracle.out 2>/dev/null";
  std::vector<std::string> lines;
  if (std::system(run.c_str()) != 0) return lines;
  std::ifstream out(dir + "/oracle.out");
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

// The program's reading of one file in the oracle's words.
std::string ours(const std::string& path) {
  const std::optional<TerminfoEntry> e = readTerminfoFile(path);
  if (!e) return "refused";
  std::ostringstream line;
  line << e->bce << ' ' << e->colors << ' ' << e->hpa << ' ' << e->vpa << ' ' << e->rep << ' '
       << e->upByIndex << ' ' << e->wrapsLate;
  return line.str();
}
#endif

struct Crafted {
  const char* name;
  bool wide;  // from the 32-bit entry
  void (*bend)(Bytes&, const Layout&);
  Seen expected;
};

const Crafted kCases[] = {
    {"the whole entry", false, [](Bytes&, const Layout&) {}, kTaken},
    {"the whole 32-bit entry", true, [](Bytes&, const Layout&) {}, kTaken},
    {"an empty file", false, [](Bytes& b, const Layout&) { b.clear(); }, kRefused},
    {"the header alone", false, [](Bytes& b, const Layout&) { b.resize(12); }, kRefused},
    {"no magic", false, [](Bytes& b, const Layout&) { setShort(b, 0, 0433); }, kRefused},
    {"more strings than a legacy entry holds", false,
     [](Bytes& b, const Layout&) { setShort(b, 8, 2048); }, kRefused},
    {"a negative string table size", false, [](Bytes& b, const Layout&) { setShort(b, 10, -1); },
     kRefused},
    {"a string table size past the file's end", false,
     [](Bytes& b, const Layout&) { setShort(b, 10, 32767); }, kRefused},
    {"the numbers cut short", false, [](Bytes& b, const Layout& l) { b.resize(l.numbers + 3); },
     kRefused},
    {"the offsets cut short", false, [](Bytes& b, const Layout& l) { b.resize(l.offsets + 3); },
     kRefused},
    {"the string table missing", false, [](Bytes& b, const Layout& l) { b.resize(l.table); },
     kRefused},
    {"the string table cut short", false,
     [](Bytes& b, const Layout& l) {
       b.resize(l.table + static_cast<std::size_t>(l.tableSize) / 2);
     },
     kRefused},
    {"the 32-bit magic on a legacy entry", false,
     [](Bytes& b, const Layout&) { setShort(b, 0, 01036); }, kRefused},
    {"the legacy magic on a 32-bit entry", true,
     [](Bytes& b, const Layout&) { setShort(b, 0, 0432); }, kRefused},
    {"a negative count in the extended part", false,
     [](Bytes& b, const Layout& l) { setShort(b, l.extended + 2, -3); }, kRefused},
    {"an extended table past the file's end", false,
     [](Bytes& b, const Layout& l) { setShort(b, l.extended + 8, 4000); }, kRefused},
    {"the extended part cut short", false, [](Bytes& b, const Layout& l) { b.resize(l.end - 3); },
     kRefused},
    {"an extended header that counts nothing", false,
     [](Bytes& b, const Layout& l) {
       b.resize(l.extended);
       b += Bytes(10, '\xff');
     },
     kTaken},
    {"hpa, vpa and rep past the table", false,
     [](Bytes& b, const Layout& l) {
       for (std::size_t i : {kHpa, kVpa, kRep}) setShort(b, l.offsets + i * 2, l.tableSize + 7);
     },
     Seen{8, true, false, false, false, true, true}},
    {"hpa at the table's end", false,
     [](Bytes& b, const Layout& l) { setShort(b, l.offsets + kHpa * 2, l.tableSize); },
     Seen{8, true, false, true, true, true, true}},
    {"the table's last NUL (vpa's) gone, hpa pointed there", false,
     [](Bytes& b, const Layout& l) {
       const std::size_t last = l.table + static_cast<std::size_t>(l.tableSize) - 1;
       b[last] = 'G';
       setShort(b, l.offsets + kHpa * 2, l.tableSize - 1);
     },
     Seen{8, true, false, false, true, true, true}},
    {"more strings than the standard's 414, and extended ones", false,
     [](Bytes& b, const Layout& l) {
       b.insert(l.table, Bytes(static_cast<std::size_t>(450 - shortAt(b, 8)) * 2, '\xff'));
       setShort(b, 8, 450);
     },
     kTaken},
    {"a file longer than any entry, the rest unread", false,
     [](Bytes& b, const Layout&) { b += Bytes(40000, '\x55'); }, kTaken},
};

// Each file in $TERMINFO, the short fallback in a folder of $TERMINFO_DIRS:
// a refused file gives the fallback's capabilities, none of its own.
TEST(Terminfo, CraftedFilesAreTakenOrRefusedAsNcursesTakesThem) {
  TempDir built, dir, fallback;
  ASSERT_TRUE(compile(built.path() + "/legacy", kCrafted));
  ASSERT_TRUE(compile(built.path() + "/wide", kCraftedWide));
  ASSERT_TRUE(compile(fallback.path(), kFallback));
  const Bytes legacy = readFile(built.path() + "/legacy/l/lw-craft");
  const Bytes wide = readFile(built.path() + "/wide/l/lw-craft");
  ASSERT_EQ(shortAt(legacy, 0), 0432);
  ASSERT_EQ(shortAt(wide, 0), 01036);
  setenv("TERMINFO", dir.path().c_str(), 1);
  setenv("TERMINFO_DIRS", fallback.path().c_str(), 1);
  setenv("HOME", dir.path().c_str(), 1);
  const std::string entry = dir.path() + "/l/lw-craft";
  std::vector<std::string> kept;
  for (const Crafted& c : kCases) {
    Bytes bytes = c.wide ? wide : legacy;
    c.bend(bytes, layoutOf(bytes));
    writeFile(entry, bytes);
    EXPECT_EQ(seen("lw-craft"), c.expected) << c.name;
    kept.push_back(built.path() + "/case" + std::to_string(kept.size()));
    writeFile(kept.back(), bytes);
  }
  // No file but a regular one is read: a FIFO (whose open would wait for a
  // writer) and a folder fall back; a link to the entry is the entry.
  fs::remove(entry);
  ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
  EXPECT_EQ(seen("lw-craft"), kRefused) << "a FIFO";
  fs::remove(entry);
  fs::create_directory(entry);
  EXPECT_EQ(seen("lw-craft"), kRefused) << "a folder";
  fs::remove(entry);
  fs::create_symlink(built.path() + "/legacy/l/lw-craft", entry);
  EXPECT_EQ(seen("lw-craft"), kTaken) << "a link";
  unsetenv("TERMINFO");
  unsetenv("TERMINFO_DIRS");
#ifdef LEGWISE_TERMINFO_ORACLE
  // The expectations are ncurses' own.
  const std::vector<std::string> verdicts = oracle(kept, built.path());
  ASSERT_EQ(verdicts.size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(verdicts[i] == "refused", kCases[i].expected == kRefused) << kCases[i].name;
  }
#endif
}

// The issue's own cases: a cut-short vt100 in $TERMINFO (16 colours, bce)
// before the system's monochrome one, and the same for sun, whose entry
// counts too few booleans to reach bce.
TEST(Terminfo, ARefusedFileLeavesNothingForTheNext) {
  TempDir dir;
  for (const char* term : {"vt100", "sun"}) {
    const std::string path = "/lib/terminfo/" + std::string(1, term[0]) + "/" + term;
    if (!fs::exists(path)) continue;
    const TermCaps system = detectCaps(term, false, Charset::Utf8);
    const std::string source =
        std::string(term) + "|cut short,\n  am, bce, xenl, colors#16, cols#80, hpa=\\E[%i%p1%dG,\n";
    ASSERT_TRUE(compile(dir.path(), source));
    const std::string entry = dir.path() + "/" + term[0] + "/" + term;
    Bytes bytes = readFile(entry);
    bytes.resize(layoutOf(bytes).table + 2);
    writeFile(entry, bytes);
    setenv("TERMINFO", dir.path().c_str(), 1);
    const TermCaps caps = detectCaps(term, false, Charset::Utf8);
    unsetenv("TERMINFO");
    EXPECT_EQ(caps.colours, system.colours) << term;
    EXPECT_EQ(caps.bce, system.bce) << term;
    EXPECT_EQ(caps.columnAddress, system.columnAddress) << term;
  }
}

#ifdef LEGWISE_TERMINFO_ORACLE
// Bytes mutated from one entry: cut at every part's edges, each header
// count set to the values around its limits, bytes and offsets bent at
// random (a fixed seed: the same files every run).
std::vector<Bytes> mutations(const Bytes& base, unsigned seed) {
  std::vector<Bytes> out;
  const Layout l = layoutOf(base);
  for (std::size_t edge : {l.booleans, l.numbers, l.offsets, l.table, l.extended, l.end}) {
    for (std::size_t cut : {edge - 1, edge, edge + 1}) {
      if (cut <= base.size()) out.push_back(base.substr(0, cut));
    }
  }
  const int values[] = {-32768, -2,  -1,  0,   1,   2,   3,    13,   14,    44,    45,   39,
                        40,     414, 415, 511, 512, 513, 4095, 4096, 16383, 16384, 32767};
  std::vector<std::size_t> fields{2, 4, 6, 8, 10};
  for (std::size_t at = l.extended; at + 1 < l.end && at < l.extended + 10; at += 2) {
    fields.push_back(at);
  }
  for (std::size_t field : fields) {
    for (int v : values) {
      out.push_back(base);
      setShort(out.back(), field, v);
    }
  }
  out.push_back(base);  // the other format's magic
  setShort(out.back(), 0, shortAt(base, 0) == 0432 ? 01036 : 0432);
  std::mt19937 random(seed);
  const auto at = [&](std::size_t from, std::size_t to) {
    return std::uniform_int_distribution<std::size_t>(from, to - 1)(random);
  };
  for (int i = 0; i < 150; ++i) {
    Bytes b = base;
    for (int n = 0; n < 1 + i % 3; ++n) b[at(0, b.size())] = static_cast<char>(random());
    out.push_back(b);
  }
  for (int i = 0; i < 150 && l.table > l.offsets + 1; ++i) {
    Bytes b = base;
    const std::size_t offset = l.offsets + at(0, (l.table - l.offsets) / 2) * 2;
    const int values2[] = {-2,
                           -1,
                           l.tableSize - 1,
                           l.tableSize,
                           l.tableSize + 1,
                           static_cast<int>(at(0, 70000)) - 35000};
    setShort(b, offset, values2[at(0, std::size(values2))]);
    out.push_back(b);
  }
  for (int i = 0; i < 100 && l.end > l.extended; ++i) {
    Bytes b = base;
    b[at(l.extended, l.end)] = static_cast<char>(random());
    if (i % 2 == 0) b.resize(at(l.extended, l.end));
    out.push_back(b);
  }
  return out;
}

// The system's entries as they are, and mutations of the crafted entries
// and of a few of the system's, each read by the program and by ncurses:
// the same verdict and the same values for every file. Where ncurses' reader
// itself dies on a file, the program takes it (ncurses has accepted it by
// then, and dies of its own fault).
TEST(Terminfo, AgreesWithNcursesOnEveryFile) {
  TempDir dir;
  std::vector<std::string> paths;
  for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    if (!fs::is_directory(root)) continue;
    for (const auto& f : fs::recursive_directory_iterator(root)) {
      if (f.is_regular_file() && f.path().filename() != "README") {
        paths.push_back(f.path().string());
      }
    }
  }
  const std::size_t system = paths.size();
  ASSERT_GT(system, 30U);
  ASSERT_TRUE(compile(dir.path() + "/legacy", kCrafted));
  ASSERT_TRUE(compile(dir.path() + "/wide", kCraftedWide));
  std::vector<Bytes> bases{readFile(dir.path() + "/legacy/l/lw-craft"),
                           readFile(dir.path() + "/wide/l/lw-craft")};
  for (const char* term : {"x/xterm-256color", "v/vt100", "l/linux", "t/tmux-256color"}) {
    const Bytes b = readFile(std::string("/lib/terminfo/") + term);
    if (!b.empty()) bases.push_back(b);
  }
  unsigned seed = 26;
  for (const Bytes& base : bases) {
    for (const Bytes& b : mutations(base, seed++)) {
      paths.push_back(dir.path() + "/m" + std::to_string(paths.size()));
      writeFile(paths.back(), b);
    }
  }
  const std::vector<std::string> verdicts = oracle(paths, dir.path());
  ASSERT_EQ(verdicts.size(), paths.size());
  int refused = 0;
  int crashed = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string mine = ours(paths[i]);
    if (verdicts[i] == "crashed") {
      ++crashed;
      EXPECT_NE(mine, "refused") << paths[i];
      continue;
    }
    refused += verdicts[i] == "refused";
    // With more strings than the standard's 414 and extended ones, ncurses
    // 6.4 writes the extended ones past the end of its array (valgrind shows
    // it), and its values are not to be trusted: only its verdict.
    const Bytes header = readFile(paths[i]).substr(0, 12);
    if (header.size() == 12 && shortAt(header, 8) > 414) {
      EXPECT_EQ(mine == "refused", verdicts[i] == "refused") << paths[i];
      continue;
    }
    EXPECT_EQ(mine, verdicts[i]) << paths[i];
    if (i < system) {
      EXPECT_NE(verdicts[i], "refused") << paths[i];
    }
  }
  std::printf("%zu system entries, %zu mutated: ncurses refused %d, crashed on %d\n", system,
              paths.size() - system, refused, crashed);
}
#endif

}  // namespace
}  // namespace legwise
