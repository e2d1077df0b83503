// Line input: the editor's keys, the refusal rows, "Overflow", the 255
// character limit, break and the end of the input, all on whole screens.
#include "legwise/console/console.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

using testing::expectRows;
using testing::key;
using testing::kTestField;
using testing::runWith;
using testing::operator+;

// Each test plays scripted keys into a console without a terminal, then checks the line returned,
// the bells, the cursor and the rows. A script needs Enter for the read to return; one that stops
// short ends the run inside the wait for a key, and some tests use that to look at the last frame
// shown while waiting. Tests that need that frame, the bell count or a host setting build their
// own key source, and the others let runWith do it.
const std::vector<Key> kEnter = {key(KeyKind::Enter)};

// Appends Enter itself, so a case lists only the editing keys. The line is captured by reference
// because the run hands back screen and status, not what the callback read.
std::string editedLine(const std::vector<Key>& keys) {
  std::string line;
  runWith(keys + kEnter, [&](Console& con) {
    con.moveCursor(1, 1);
    line = con.editLine();
  });
  return line;
}

TEST(LineEditor, EditingKeys) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    const char* line;
  };
  // In the insert mode case, Home, Ins and x give "xabc" with the cursor on a; Left moves it to x,
  // and y overwrites that, giving "yabc". Were insert mode still on, the line would be "yxabc". In
  // the Del case two Lefts from the end of "abc" put the cursor on b, which leaves "ac".
  const Case cases[] = {
      {"overwrite replaces", typed("abc") + std::vector{key(KeyKind::Home)} + typed("X"), "Xbc"},
      {"insert inserts",
       typed("abc") + std::vector{key(KeyKind::Home), key(KeyKind::Ins)} + typed("X"), "Xabc"},
      {"a cursor key ends insert mode",
       typed("abc") + std::vector{key(KeyKind::Home), key(KeyKind::Ins)} + typed("x") +
           std::vector{key(KeyKind::Left)} + typed("y"),
       "yabc"},
      {"backspace deletes before the cursor", typed("abc") + std::vector{key(KeyKind::Backspace)},
       "ab"},
      {"backspace at index 0 deletes under the cursor",
       typed("abc") + std::vector{key(KeyKind::Home), key(KeyKind::Backspace)}, "bc"},
      {"backspace on an empty line", std::vector{key(KeyKind::Backspace)}, ""},
      {"del under the cursor",
       typed("abc") + std::vector{key(KeyKind::Left), key(KeyKind::Left), key(KeyKind::Del)}, "ac"},
      {"del at the end does nothing", typed("abc") + std::vector{key(KeyKind::Del)}, "abc"},
      {"right at the end types a blank",
       typed("ab") + std::vector{key(KeyKind::Right)} + typed("c"), "ab c"},
      {"end after home",
       typed("ab") + std::vector{key(KeyKind::Home), key(KeyKind::End)} + typed("c"), "abc"},
      {"esc erases the line", typed("abc") + std::vector{key(KeyKind::Esc)} + typed("d"), "d"},
      {"enter in the middle takes the whole line",
       typed("abcd") + std::vector{key(KeyKind::Left), key(KeyKind::Left)}, "abcd"},
      {"unused keys do nothing", typed("a") + std::vector{key(KeyKind::Ignored)} + typed("b"),
       "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(editedLine(c.keys), c.line) << c.what;
}

TEST(LineEditor, CursorShownUnderlinedOrAsBlockWhileWaiting) {
  ScriptedKeys keys(typed("a") + std::vector{key(KeyKind::Ins)});
  runHeadless(keys, [](Console& con) { con.editLine(); });
  // The last wait came after Ins, in insert mode; the input then ended.
  EXPECT_TRUE(keys.lastFrame.cursorVisible());
  EXPECT_EQ(keys.lastFrame.cursorShape(), CursorShape::Block);
  ScriptedKeys plain(typed("a"));
  // Unlike the waiting frame, the final screen must have the cursor hidden, so this run keeps its
  // result as well.
  const auto r = runHeadless(plain, [](Console& con) { con.editLine(); });
  EXPECT_EQ(plain.lastFrame.cursorShape(), CursorShape::Underline);
  EXPECT_FALSE(r.screen.cursorVisible());
}

TEST(LineEditor, TwoHundredFiftyFiveCharactersAtMost) {
  // The line is full after 255 characters, yet b still gets in because it overwrites the first a
  // and adds no length. End then puts the cursor behind the last character, where Right would have
  // to add a blank and is refused.
  ScriptedKeys keys(typed(std::string(256, 'a')) + std::vector{key(KeyKind::Home)} + typed("b") +
                    std::vector{key(KeyKind::End), key(KeyKind::Right)} + kEnter);
  std::string line;
  const auto r = runHeadless(keys, [&](Console& con) {
    con.moveCursor(1, 1);
    line = con.editLine();
  });
  EXPECT_EQ(keys.bells, 2);  // the 256th character and the blank of Right
  EXPECT_EQ(line, "b" + std::string(254, 'a'));
  EXPECT_EQ(r.screen.cursorRow(), 5);  // 255 characters cover rows 1 to 4
}

TEST(LineEditor, EscBlanksALineOverTwoRows) {
  // A value the editor cannot return here, so the empty result below proves that the read came
  // back.
  std::string line = "unset";
  const auto r = runWith(typed(std::string(10, 'x')) + std::vector{key(KeyKind::Esc)} + kEnter,
                         [&](Console& con) {
                           // The blank prompt takes column 75, so five x fill columns 76 to 80 and
                           // five more go on row 4. Esc has to clear both pieces and return to row
                           // 3, since Enter then leads to row 4 and not row 5.
                           con.moveCursor(3, 75);
                           line = con.readText(kTestField, " ", false);
                         });
  EXPECT_EQ(line, "");
  expectRows(r.screen, {});
  EXPECT_EQ(r.screen.cursorRow(), 4);
  EXPECT_EQ(r.screen.cursorColumn(), 1);
}

TEST(LineEditor, TypingPastRow24ScrollsAtOnce) {
  // No Enter here: its own new line would scroll once more and hide whether the typing alone did
  // it.
  ScriptedKeys keys(typed("abcdef"));
  const auto r = runHeadless(keys, [](Console& con) {
    con.moveCursor(1, 1);
    // A marker on row 1, which a single scroll pushes off the screen.
    con.writeText("top", ItemEnding::Stay);
    con.moveCursor(24, 76);
    con.editLine();
  });
  // The sixth character crossed column 80 on row 24; the rows moved up.
  EXPECT_EQ(keys.lastFrame.text(23).substr(75), "abcde");
  EXPECT_EQ(keys.lastFrame.text(24).substr(0, 1), "f");
  EXPECT_EQ(keys.lastFrame.text(1).substr(0, 3), "   ");
  (void)r;
}

// Characters typed ahead go into the line in one step when the cursor is at
// its end; the screen, the line and the bells must be what the same keys give
// one at a time, also where the line scrolls, runs off row 25 or is full.
TEST(LineEditor, TypedAheadRunsEndAsKeyByKey) {
  struct Case {
    const char* what;
    int row;
    int column;
    std::vector<Key> keys;
  };
  const std::vector<Key> home = {key(KeyKind::Home)};
  const std::vector<Key> end = {key(KeyKind::End)};
  // Start positions and lengths are chosen for the edges: EST from column 77 ends in 79, from
  // column 78 in 80. The 200 x from row 23, column 70 take 11, 80, 80 and 29 columns, so they need
  // two scrolls. Of 300 z, 45 find the line full.
  const Case cases[] = {
      {"a short line", 5, 16, typed("EST")},
      {"a line ending just before the row's last column", 24, 77, typed("EST")},
      {"a line ending in the row's last column", 5, 78, typed("EST")},
      {"an empty line in the last column", 7, 80, {}},
      {"a line over row 24 scrolls", 23, 70, typed(std::string(200, 'x'))},
      {"a line from row 25 runs off the screen", 25, 70, typed(std::string(30, 'y'))},
      {"a full line rings for the rest", 2, 1, typed(std::string(300, 'z'))},
      {"overwrite inside, then more at the end", 9, 40,
       typed("12345") + home + typed("ab") + end + typed("cd")},
      {"insert mode at the end", 9, 40,
       typed("12") + std::vector{key(KeyKind::Ins)} + typed("345")},
      {"after a backspace", 24, 75,
       typed("abc") + std::vector{key(KeyKind::Backspace)} + typed(std::string(90, 'q'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessResult results[2];
    std::string lines[2];
    int bells[2] = {0, 0};
    // Run 0 gets its keys one at a time and is the reference; run 1 offers typed-ahead runs. Each
    // needs a fresh key source, as keys are used up and bells add up.
    for (int runs = 0; runs < 2; ++runs) {
      ScriptedKeys keys(c.keys + kEnter);
      keys.offerRuns = runs == 1;
      results[runs] = runHeadless(keys, [&](Console& con) {
        con.moveCursor(1, 1);
        con.writeText("top", ItemEnding::Stay);
        con.moveCursor(c.row, c.column);
        lines[runs] = con.editLine();
      });
      bells[runs] = keys.bells;
    }
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(bells[1], bells[0]);
    EXPECT_TRUE(results[1].screen == results[0].screen)
        << screenText(results[1].screen) << "\n---\n"
        << screenText(results[0].screen);
  }
}

// A host holding a million typed-ahead characters, as a file's buffer does:
// the editor asks for no more than the line has room for, so the bytes it is
// offered stay near the line's 255, not the buffer's size for every key.
TEST(LineInput, AVeryLongLineIsOfferedOnlyWhatFits) {
  // readKey and takeTyped both advance pos, while typedAhead only shows what lies ahead and adds
  // its length to offered. A run that is shown but not taken is therefore counted again when next
  // offered.
  struct BufferHost : RunHost {
    std::string buffer = std::string(1000000, '1');
    std::size_t pos = 0;
    std::size_t offered = 0;
    int bells = 0;
    Key readKey(const Screen&) override {
      // Enter follows the last character, so the read can return once the buffer is used up.
      if (pos == buffer.size()) return Key{KeyKind::Enter, 0};
      return Key::character(static_cast<std::uint8_t>(buffer[pos++]));
    }
    std::string_view typedAhead(std::size_t most) override {
      // substr cuts the run at the buffer's end and gives an empty one when pos is there. The view
      // stays valid because buffer is never changed.
      const std::string_view run = std::string_view(buffer).substr(pos, most);
      offered += run.size();
      return run;
    }
    // Relies on count being no more than the run offered, which keeps pos within the size readKey
    // compares it with.
    void takeTyped(std::size_t count) override { pos += count; }
    void bell() override { ++bells; }
  } host;
  std::string line;
  runHeadless(host, [&](Console& con) {
    con.moveCursor(5, 2);
    line = con.editLine();
  });
  EXPECT_EQ(line, std::string(255, '1'));
  // Characters that find the line full are still consumed, with one bell apiece.
  EXPECT_EQ(host.bells, 1000000 - 255);
  EXPECT_LE(host.offered, 255U);
}

TEST(LineInput, RefusalRowsAndThePromptAgain) {
  float value = -1;
  const auto r = runWith(typed("abc\n5\n"), [&](Console& con) {
    con.moveCursor(5, 1);
    value = con.readNumber(kTestField, " ", false);
  });
  EXPECT_EQ(value, 5);
  // Enter leads to row 6, which stays blank; the message follows on row 7 and the prompt returns
  // on row 8.
  expectRows(r.screen, {{5, " abc"}, {7, "Redo from start"}, {8, " 5"}});
  EXPECT_EQ(r.screen.cursorRow(), 9);
  EXPECT_EQ(r.screen.cursorColumn(), 1);
}

TEST(LineInput, OverflowThenRedoFromStart) {
  float value = -1;
  // 1e39 is above the largest float, about 3.4e38. Both messages appear, one directly under the
  // other, before the prompt returns on row 9.
  const auto r = runWith(typed("1e39\n\n"), [&](Console& con) {
    con.moveCursor(5, 1);
    value = con.readNumber(kTestField, " ", false);
  });
  EXPECT_EQ(value, 0);  // the empty line reads as 0
  expectRows(r.screen, {{5, " 1e39"}, {7, "Overflow"}, {8, "Redo from start"}, {9, ""}});
  EXPECT_EQ(r.screen.cursorRow(), 10);
}

TEST(LineInput, RefusalNearTheBottomScrolls) {
  // The legend serves as a scroll gauge: it ends on row 19, three rows above where it was written.
  const auto r = runWith(typed("x,y\nok\n"), [](Console& con) {
    con.moveCursor(22, 1);
    con.writeText("legend", ItemEnding::Stay);
    con.moveCursor(23, 1);
    con.readText(kTestField, " ", false);
  });
  // 23 prompt; 24 blank; scroll; "Redo" on 24; scroll; prompt on 24; scroll.
  expectRows(r.screen, {{19, "legend"}, {20, " x,y"}, {22, "Redo from start"}, {23, " ok"}});
  EXPECT_EQ(r.screen.cursorRow(), 24);
}

TEST(LineInput, AgainPromptWithQuestionMarkAndWrap) {
  std::string answer;
  const auto r = runWith(typed("yesyesyes\n"), [&](Console& con) {
    // "Again ? " fills columns 65 to 72, leaving eight columns for the answer, so its ninth
    // character wraps to row 12.
    con.moveCursor(11, 65);
    answer = con.readText(kTestField, "Again ", true);
  });
  EXPECT_EQ(answer, "yesyesyes");
  expectRows(r.screen, {{11, std::string(64, ' ') + "Again ? yesyesye"}, {12, "s"}});
  EXPECT_EQ(r.screen.cursorRow(), 13);
}

TEST(LineInput, BreakEndsWithStatusZero) {
  ScriptedKeys keys(typed("12") + std::vector{key(KeyKind::Break)} + typed("zz"));
  const auto r = runHeadless(keys, [](Console& con) {
    con.moveCursor(5, 1);
    con.readNumber(kTestField, " ", false);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  // The keys typed ahead were thrown away, so the "any key" wait saw the end.
  expectRows(r.screen, {{5, " 12*Break*"}, {6, "Hit any key to return to system"}});
  EXPECT_EQ(r.screen.cursorRow(), 7);

  // With redirected input, Break still ends with status 0, but neither the "any key" line nor its
  // wait follows.
  ScriptedKeys redirected(typed("12") + std::vector{key(KeyKind::Break)});
  redirected.redirectedFlag = true;
  const auto q = runHeadless(redirected, [](Console& con) {
    con.moveCursor(5, 1);
    con.readNumber(kTestField, " ", false);
  });
  EXPECT_EQ(q.status, 0);
  expectRows(q.screen, {{5, " 12*Break*"}});
}

TEST(LineInput, EndOfInputInsideALineIsAFailure) {
  // Home leaves the cursor on the 1 when the input ends, so the message has to move to a new row
  // first or it would overwrite the answer.
  const auto r = runWith(typed("12") + std::vector{key(KeyKind::Home)}, [](Console& con) {
    con.moveCursor(5, 1);
    con.readNumber(kTestField, " ", false);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 1);
  expectRows(r.screen, {{5, " 12"}, {6, "Input past end of file"}});
  EXPECT_EQ(r.screen.cursorRow(), 7);
}

}  // namespace
}  // namespace legwise
