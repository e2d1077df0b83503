// The renderer through a real terminal emulator (libvterm): the terminal's
// previous frame plus the bytes give exactly the next frame, cell for cell,
// with colours, cursor position, visibility and shape, and nothing scrolls.
#include "legwise/vt/renderer.hpp"

#include <vterm.h>

#include <random>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/duration.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/zones.hpp"
#include "legwise/screen/cp437.hpp"
#include "legwise/vt/capabilities.hpp"
#include "legwise/vt/key_decoder.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

using testing::operator+;

// PC colour numbers to the ANSI palette: blue and red trade places.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class Emulator {
 public:
  explicit Emulator(int rows = 30, int columns = 100)
      : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &Emulator::onProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
  VTermPos cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }
  bool cursorVisible = true;
  int cursorShape = 0;
  int rows() const { return rows_; }
  int columns() const { return columns_; }

 private:
  static int onProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = val->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = val->number;
    return 1;
  }
  int rows_;
  int columns_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

// Compares the emulator's top-left 80x25 with the frame.
void expectShows(const Emulator& em, const Screen& s, const TermCaps& caps) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const VTermScreenCell got = em.cell(r, c);
      const Cell& want = s.at(r, c);
      ASSERT_EQ(got.chars[0] == 0 ? U' ' : got.chars[0], cp437ToUnicode(want.ch)) << r << "," << c;
      if (caps.colours == 0) {
        ASSERT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&got.fg));
        continue;
      }
      ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&got.fg));
      ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&got.bg));
      const int ansiFg = kAnsiOfPc[want.fg & 7];
      if (caps.colours >= 16) {
        ASSERT_EQ(got.fg.indexed.idx, ansiFg + (want.fg & 8)) << r << "," << c;
      } else {
        ASSERT_EQ(got.fg.indexed.idx, ansiFg) << r << "," << c;
        ASSERT_EQ(got.attrs.bold != 0, want.fg >= 8) << r << "," << c;
      }
      ASSERT_EQ(got.bg.indexed.idx, kAnsiOfPc[want.bg & 7]) << r << "," << c;
      ASSERT_EQ(got.attrs.blink != 0, want.blink) << r << "," << c;
    }
  }
  // Nothing outside the 80x25 area was written, so nothing scrolled either;
  // and its colours are the terminal's own.
  if (em.columns() > kColumns && em.rows() > kRows) {
    for (int c = 81; c <= em.columns(); ++c) {
      const VTermScreenCell right = em.cell(1, c);
      ASSERT_EQ(right.chars[0], 0U);
      ASSERT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&right.bg)) << "column " << c;
    }
    for (int c = 1; c <= em.columns(); ++c) {
      const VTermScreenCell below = em.cell(26, c);
      ASSERT_EQ(below.chars[0], 0U);
      ASSERT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&below.bg)) << "column " << c;
    }
  }
  ASSERT_EQ(em.cursorVisible, s.cursorVisible());
  if (s.cursorVisible()) {
    EXPECT_EQ(em.cursor().row, s.cursorRow() - 1);
    EXPECT_EQ(em.cursor().col, std::min(s.cursorColumn(), kColumns) - 1);
    EXPECT_EQ(em.cursorShape, s.cursorShape() == CursorShape::Block
                                  ? VTERM_PROP_CURSORSHAPE_BLOCK
                                  : VTERM_PROP_CURSORSHAPE_UNDERLINE);
  }
}

// Keeps every frame the console shows before it waits.
class RecordingKeys : public ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;
  Key readKey(const Screen& frame) override {
    frames.push_back(frame);
    return ScriptedKeys::readKey(frame);
  }
  std::vector<Screen> frames;
};

std::vector<Screen> framesOfACycle() {
  RecordingKeys keys(typed("10\n30\np\nEST\n2\n6\n15\na\nPST\nmaybe") +
                     std::vector<Key>{testing::key(KeyKind::Home), testing::key(KeyKind::Ins)} +
                     typed("x\nn\n"));
  CycleState state;
  const auto r = runHeadless(keys, [&](Console& con) { runProgram(con, state); });
  keys.frames.push_back(r.screen);
  return keys.frames;
}

// Every capability set the renderer meets: 16, 8 and no colours, with and
// without erasing in the background colour, and with the moves, repeats
// and late autowrap of an xterm or with none of them.
std::vector<TermCaps> capabilitySets() {
  std::vector<TermCaps> sets;
  for (int colours : {16, 8, 0}) {
    for (bool bce : {false, true}) {
      for (bool full : {true, false}) {
        TermCaps caps;
        caps.colours = colours;
        caps.bce = bce;
        caps.repeat = full;
        caps.columnAddress = full;
        caps.rowAddress = full;
        caps.wrapsLate = full;
        sets.push_back(caps);
      }
    }
  }
  return sets;
}

// A terminal of exactly 80x25, which may be erased whole, and a larger one.
struct Size {
  int rows, columns;
};
constexpr Size kSizes[] = {{25, 80}, {30, 100}};

TEST(Renderer, CycleFramesRoundTripThroughAnEmulator) {
  const std::vector<Screen> frames = framesOfACycle();
  for (const TermCaps& caps : capabilitySets()) {
    for (const Size size : kSizes) {
      SCOPED_TRACE(::testing::Message()
                   << "colours " << caps.colours << ", bce " << caps.bce << ", rep " << caps.repeat
                   << ", " << size.columns << "x" << size.rows);
      Emulator em(size.rows, size.columns);
      TermView view;
      view.termRows = size.rows;
      view.termColumns = size.columns;
      em.write(enterSequence());
      for (const Screen& frame : frames) {
        em.write(render(view, frame, caps));
        expectShows(em, frame, caps);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
      }
      // A frame that did not change sends nothing.
      EXPECT_EQ(render(view, frames.back(), caps), "");
    }
  }
}

TEST(Renderer, RandomCellsColoursAndEdgesRoundTrip) {
  for (const TermCaps& caps : capabilitySets()) {
    for (const Size size : kSizes) {
      SCOPED_TRACE(::testing::Message() << "colours " << caps.colours << ", bce " << caps.bce
                                        << ", " << size.columns << "x" << size.rows);
      for (unsigned seed : {5U, 6U}) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Emulator em(size.rows, size.columns);
        TermView view;
        view.termRows = size.rows;
        view.termColumns = size.columns;
        em.write(enterSequence());
        Screen s;
        for (int step = 0; step < 150; ++step) {
          const int changes = pick(0, 40);
          for (int i = 0; i < changes; ++i) {
            // Row 25 and column 80 often, every code of the character set; and
            // stretches of blanks in a few pens, to be erased.
            const int r = pick(0, 3) == 0 ? kRows : pick(1, kRows);
            const int c = pick(0, 3) == 0 ? kColumns : pick(1, kColumns);
            const Cell cell{static_cast<std::uint8_t>(pick(0, 3) == 0 ? ' ' : pick(0, 255)),
                            static_cast<std::uint8_t>(pick(0, 15)),
                            static_cast<std::uint8_t>(pick(0, 7)), pick(0, 9) == 0};
            const int run = cell.ch == ' ' && pick(0, 1) == 0 ? pick(1, 80) : 1;
            for (int k = c; k < c + run && k <= kColumns; ++k) s.setCell(r, k, cell);
          }
          s.moveCursor(pick(1, kRows), pick(1, kColumns + 1));
          s.setCursorVisible(pick(0, 1) == 1);
          s.setCursorShape(pick(0, 1) == 1 ? CursorShape::Block : CursorShape::Underline);
          em.write(render(view, s, caps));
          expectShows(em, s, caps);
          ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "step " << step;
        }
      }
    }
  }
}

TEST(Renderer, TypingACharacterCostsOneByte) {
  Screen s;
  s.setCursorVisible(true);
  s.moveCursor(5, 10);
  TermView view;
  render(view, s, TermCaps{});
  s.setCell(5, 10, Cell{'x', 7, 0, false});
  s.moveCursor(5, 11);
  EXPECT_EQ(render(view, s, TermCaps{}), "x");
}

// Where the terminal erases in the current background, a screen of blue
// blanks costs one erase, and a row emptied one erase to its end; where it
// does not, every blank cell is written.
TEST(Renderer, BackgroundEraseReplacesWrittenBlanks) {
  Screen s;
  s.setColours(10, 9, 11);
  s.clear();
  TermCaps bce;
  bce.bce = true;
  TermView erased;
  erased.termRows = kRows;
  erased.termColumns = kColumns;
  EXPECT_LT(render(erased, s, bce).size(), 40U);
  TermView written;
  EXPECT_GT(render(written, s, TermCaps{}).size(), 2000U);
  s.moveCursor(7, 1);
  s.putText(std::string(80, 'x'));
  render(erased, s, bce);
  s.clear();
  EXPECT_EQ(render(erased, s, bce), "\r\x1b[K");
}

// Giving the terminal back: the user's own cursor shape (DECSCUSR 0, not a
// fixed one), autowrap, the cursor and paste mode back; on a 25-row terminal
// the shell's row erased in the terminal's own colours.
TEST(Renderer, LeaveSequenceGivesEverythingBack) {
  for (int rows : {25, 40}) {
    const std::string out = leaveSequence(TermCaps{}, rows);
    for (const char* part : {"\x1b[0m", "\x1b[0 q", "\x1b[?2004l", "\x1b[?7h", "\x1b[?25h"}) {
      EXPECT_NE(out.find(part), std::string::npos) << rows << " rows: " << part;
    }
    EXPECT_LT(out.find("\x1b[0m"), out.find(rows == 25 ? "\x1b[25H" : "\x1b[26H"));
    EXPECT_EQ(out.ends_with("\x1b[2K"), rows == 25) << rows;
  }
  TermCaps linux;
  linux.linuxConsole = true;
  linux.cursorShapeReset = "\x1b[?0c";
  EXPECT_NE(leaveSequence(linux, 25).find("\x1b[?0c"), std::string::npos);
}

}  // namespace
}  // namespace legwise

namespace legwise {
namespace {

// The move chooser: from a known place, the shortest of CUP with its
// defaults left out, CHA, VPA, CUF, CUB, backspaces, CR and line feeds;
// from an unknown one, CUP.
TEST(Renderer, TheCheapestMoveOfEveryForm) {
  TermCaps xterm;
  xterm.columnAddress = xterm.rowAddress = true;
  TermCaps tmux;
  tmux.upByIndex = true;
  TermCaps plain;
  plain.columnAddress = plain.rowAddress = false;
  struct Case {
    int fromRow, fromColumn, row, column;
    const TermCaps& caps;
    const char* bytes;
  };
  const Case cases[] = {
      {5, 10, 5, 10, xterm, ""},          {5, 10, 5, 11, xterm, "\x1b[C"},
      {5, 10, 5, 9, xterm, "\b"},         {5, 10, 5, 7, xterm, "\b\b\b"},
      {5, 10, 5, 1, xterm, "\r"},         {5, 10, 5, 3, xterm, "\x1b[7D"},
      {5, 30, 5, 3, xterm, "\x1b[3G"},    {5, 30, 5, 2, plain, "\r\x1b[C"},
      {5, 10, 5, 57, xterm, "\x1b[47C"},  {5, 10, 6, 10, xterm, "\n"},
      {5, 10, 8, 10, xterm, "\n\n\n"},    {5, 10, 4, 10, xterm, "\x1b[A"},
      {5, 10, 4, 10, tmux, "\x1bM"},      {5, 10, 3, 10, xterm, "\x1b[2A"},
      {5, 10, 6, 1, xterm, "\r\n"},       {5, 10, 6, 8, xterm, "\b\b\n"},
      {5, 10, 1, 1, xterm, "\x1b[H"},     {5, 10, 1, 57, xterm, "\x1b[;57H"},
      {5, 10, 20, 1, xterm, "\x1b[20H"},  {20, 10, 2, 10, xterm, "\x1b[2d"},
      {20, 10, 2, 10, plain, "\x1b[18A"}, {3, 80, 4, 1, xterm, "\r\n"},
      {0, 0, 5, 10, xterm, "\x1b[5;10H"}, {0, 0, 5, 1, xterm, "\x1b[5H"},
  };
  for (const Case& c : cases) {
    TermView view;
    view.row = c.fromRow;
    view.column = c.fromColumn;
    EXPECT_EQ(cheapestMove(view, c.row, c.column, c.caps), c.bytes)
        << c.fromRow << "," << c.fromColumn << " to " << c.row << "," << c.column;
  }
}

}  // namespace
}  // namespace legwise
