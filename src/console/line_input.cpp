// Line input: the prompt, the line editor, and the refusal of lines that do
// not hold exactly one item. The line is at most 255 characters and is shown
// from where the cursor stood when editing began, running on across row ends;
// reaching past row 24 scrolls rows 1 to 24 and the line's start moves up.
#include <algorithm>
#include <string>

#include "legwise/console/console.hpp"
#include "legwise/console/items.hpp"

namespace legwise {

namespace {

constexpr std::size_t kMaxLine = Console::kMaxLine;
constexpr int kBreakPauseMs = 300;

int rowOf(int linear) {
  return linear / kColumns + 1;
}
int columnOf(int linear) {
  return linear % kColumns + 1;
}

// The line being edited and where it stands on the screen.
class LineEditor {
 public:
  explicit LineEditor(Screen& screen) : screen_(screen) {
    if (screen_.cursorColumn() > kColumns) screen_.newLine();
    start_ = (screen_.cursorRow() - 1) * kColumns + (screen_.cursorColumn() - 1);
  }

  const std::string& text() const { return text_; }
  std::string take() { return std::move(text_); }
  bool atEnd() const { return cursor_ == text_.size(); }
  std::size_t room() const { return kMaxLine - text_.size(); }
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insert_; }
  int start() const { return start_; }

  // Returns false when the key is refused (the bell sounds).
  bool apply(const Key& key) {
    const std::size_t oldLength = text_.size();
    switch (key.kind) {
      case KeyKind::Char:
        return type(key.ch);
      case KeyKind::Backspace:
        if (cursor_ > 0) {
          --cursor_;
          text_.erase(cursor_, 1);
        } else if (!text_.empty()) {
          text_.erase(0, 1);
        }
        paint(cursor_, oldLength);
        break;
      case KeyKind::Del:
        if (cursor_ < text_.size()) {
          text_.erase(cursor_, 1);
          paint(cursor_, oldLength);
        }
        break;
      case KeyKind::Left:
        insert_ = false;
        if (cursor_ > 0) --cursor_;
        break;
      case KeyKind::Right:
        insert_ = false;
        if (cursor_ < text_.size()) {
          ++cursor_;
        } else {
          return type(' ');
        }
        break;
      case KeyKind::Home:
        insert_ = false;
        cursor_ = 0;
        break;
      case KeyKind::End:
      case KeyKind::Enter:
        insert_ = false;
        cursor_ = text_.size();
        break;
      case KeyKind::Ins:
        insert_ = !insert_;
        break;
      case KeyKind::Unmapped:
        return false;
      case KeyKind::Esc:
        insert_ = false;
        text_.clear();
        cursor_ = 0;
        paint(0, oldLength);
        break;
      default:
        break;
    }
    placeCursor();
    return true;
  }

  // Typed characters at the line's end, as many as the line has room for,
  // in one step: the line and the screen end as they would key by key.
  std::size_t append(std::string_view run) {
    const std::size_t n = std::min(run.size(), kMaxLine - text_.size());
    if (n == 0) return 0;
    const std::size_t oldLength = text_.size();
    text_.append(run.data(), n);
    cursor_ = text_.size();
    paint(oldLength, oldLength);
    placeCursor();
    return n;
  }

  // Puts the screen cursor at the line's cursor index.
  void placeCursor() {
    const int pos = start_ + static_cast<int>(cursor_);
    screen_.moveCursor(rowOf(pos), columnOf(pos));
  }

 private:
  bool type(std::uint8_t ch) {
    const std::size_t oldLength = text_.size();
    if (!insert_ && cursor_ < text_.size()) {
      text_[cursor_] = static_cast<char>(ch);
    } else if (text_.size() >= kMaxLine) {
      return false;
    } else if (cursor_ == text_.size()) {
      text_.push_back(static_cast<char>(ch));
    } else {
      text_.insert(cursor_, 1, static_cast<char>(ch));
    }
    ++cursor_;
    paint(cursor_ - 1, oldLength);
    placeCursor();
    return true;
  }

  // Shows the line again from index `from`, blanking what a shorter line left,
  // a row's stretch at a time. Cells before the screen's top or below its
  // last row are not shown.
  void paint(std::size_t from, std::size_t oldLength) {
    keepOnScreen(start_ + static_cast<int>(text_.size()));
    const std::string_view text(text_);
    const std::size_t end = std::max(oldLength, text.size());
    std::size_t i = from;
    int pos = start_ + static_cast<int>(i);
    if (pos < 0) {
      i += static_cast<std::size_t>(-pos);
      pos = 0;
    }
    int row = rowOf(pos);
    int column = columnOf(pos);
    // Typing at the end of a line that stays on its row, nearly every paint:
    // the new characters, nothing to blank after them.
    if (i < end && end == text.size() && row <= kRows && column + (end - i) <= kColumns + 1U) {
      screen_.putRunAt(row, column, text.substr(i));
      return;
    }
    for (; i < end && row <= kRows; ++row, column = 1) {
      const std::size_t n = std::min(end - i, static_cast<std::size_t>(kColumns + 1 - column));
      const std::size_t shown = i < text.size() ? std::min(n, text.size() - i) : 0;
      if (shown > 0) screen_.putRunAt(row, column, text.substr(i, shown));
      if (shown < n) screen_.putRunAt(row, column + static_cast<int>(shown), blanks(n - shown));
      i += n;
    }
  }

  // Scrolls until the linear position is inside the scrolling region.
  void keepOnScreen(int pos) {
    // (Below row 24 means at or past its end's linear position.)
    constexpr int kPastRow24 = kScrollBottom * kColumns;
    while (pos >= kPastRow24 && start_ < kPastRow24) {
      screen_.scrollUp();
      start_ -= kColumns;
      pos -= kColumns;
    }
  }

  Screen& screen_;
  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
  int start_ = 0;
};

// At the line's end, the characters typed ahead go in together, as many as
// the line has room for; key by key, each would have been appended all the
// same. The host is asked for no more than fit, so a long run costs no more
// than its own length; once the line is full, each further character comes
// as a key of its own and is refused with the bell.
void takeTypedAhead(ConsoleHost& host, LineEditor& editor) {
  if (!editor.atEnd() || editor.room() == 0) return;
  const std::size_t taken = editor.append(host.typedAhead(editor.room()));
  if (taken > 0) host.takeTyped(taken);
}

}  // namespace

inline void Console::showTypedLine(std::string_view whole) {
  // A line that ends before its row's last column, nearly every one, is
  // where the editor would leave it without the editor: its characters at
  // the cursor, the cursor after them (no scroll, no pending column).
  if (screen_.cursorColumn() + whole.size() <= static_cast<std::size_t>(kColumns)) [[likely]] {
    screen_.putText(whole);
  } else {
    showLineInEditor(whole);
  }
  screen_.setCursorShape(CursorShape::Underline);
  screen_.setCursorVisible(false);
  screen_.newLine();
}

// A line that reaches its row's end: through the editor, as its keys would
// go, for the scroll and the pending column.
[[gnu::noinline]] void Console::showLineInEditor(std::string_view whole) {
  LineEditor editor(screen_);
  editor.placeCursor();
  editor.append(whole);
  editor.apply(Key{KeyKind::Enter, 0});
}

// A whole line at hand (its characters and its Enter already read, so no
// frame would be shown between them) is taken in one step: on an unseen
// console as it stands, since nothing of it is shown; else the editor
// appends its characters and takes the Enter, as it would key by key, and
// leaves the cursor as the wait for that Enter would have. Any other keys
// go to the editor key by key. Inline where the reads ask (takeLine), with
// the usual line's showing: a call each line cost its frame.
inline std::string_view Console::takeLine() {
  ++linesRead_;
  const std::string_view whole =
      fileLines_ != nullptr ? fileLines_->typedLine(kMaxLine) : keys_.typedLine(kMaxLine);
  if (noLine(whole)) [[unlikely]]
    return editInEditor();
  if (!unseen()) showTypedLine(whole);
  return whole;
}

std::string_view Console::editLine() {
  return takeLine();
}

// Apart from editLine, so that a line at hand sets up no frame of the
// editor's.
[[gnu::noinline]] std::string_view Console::editInEditor() {
  if (inStretch_) stretchToBeSeen();
  LineEditor editor(screen_);
  editor.placeCursor();
  for (;;) {
    takeTypedAhead(keys_, editor);
    screen_.setCursorShape(editor.insertMode() ? CursorShape::Block : CursorShape::Underline);
    screen_.setCursorVisible(true);
    if (transcribed_) keys_.editing(editor.text(), editor.cursor());
    const Key key = keys_.readKey(screen_);
    screen_.setCursorVisible(false);
    if (key.kind == KeyKind::Break) stopAtBreak(editor.start(), editor.text().size());
    if (key.kind == KeyKind::EndOfInput) stopAtEndOfInput(editor.start(), editor.text().size());
    if (!editor.apply(key)) keys_.bell();
    if (key.kind == KeyKind::Enter) {
      screen_.newLine();
      line_ = editor.take();
      return line_;
    }
  }
}

[[gnu::noinline]] void Console::refuseLine(const Field& field, std::string_view line,
                                           ItemStatus status) {
  if (refusals_ != nullptr) {
    if (inStretch_) stretchToBeSeen();
    refusals_->refused(field, line,
                       status == ItemStatus::Overflow ? Refusal::Overflow : Refusal::RedoFromStart,
                       linesRead_);
  }
  refuse(status);
}

// Apart: the reads inline only what a line that passes takes.
[[gnu::noinline]] void Console::refuse(ItemStatus status) {
  if (status == ItemStatus::Overflow) {
    screen_.newLine();
    writeRaw("Overflow");
  }
  screen_.newLine();
  writeRaw("Redo from start");
  screen_.newLine();
}

float Console::askNumber(const Field& field, std::string_view prompt, bool askMark) {
  asking_ = field;
  for (;;) {
    if (transcribed_) keys_.reading(field, screen_);
    writePrompt(prompt, askMark);
    awaitingKeys();
    const std::string_view line = takeLine();
    if (transcribed_) keys_.entered(field, line, screen_);
    const NumberItem item = parseNumberLine(line);
    if (item.status == ItemStatus::Ok) [[likely]] {
      accepted(field, line);
      return item.value;
    }
    refuseLine(field, line, item.status);
  }
}

std::string_view Console::askText(const Field& field, std::string_view prompt, bool askMark) {
  asking_ = field;
  for (;;) {
    if (transcribed_) keys_.reading(field, screen_);
    writePrompt(prompt, askMark);
    awaitingKeys();
    const std::string_view line = takeLine();
    if (transcribed_) keys_.entered(field, line, screen_);
    TextItem item = parseTextLine(line);
    if (item.status == ItemStatus::Ok) [[likely]] {
      accepted(field, line);
      return item.value;
    }
    refuseLine(field, line, item.status);
  }
}

namespace {
void cursorToLineEnd(Screen& screen, int lineStart, std::size_t length) {
  const int pos = lineStart + static_cast<int>(length);
  screen.moveCursor(rowOf(pos), columnOf(pos));
}
}  // namespace

void Console::stopAtBreak(int lineStart, std::size_t length) {
  cursorToLineEnd(screen_, lineStart, length);
  keys_.discardTypeAhead();
  writeRaw("*Break*");
  if (!keys_.redirected()) {
    screen_.newLine();
    writeRaw("Hit any key to return to system");
    // A moment for the words to be seen before a key may end the run.
    keys_.showFor(screen_, kBreakPauseMs);
    keys_.discardTypeAhead();
    keys_.readKey(screen_);
    screen_.newLine();
  }
  endProgram(0);
}

// Input that ends in the middle of a line is a failed run: status 1.
void Console::stopAtEndOfInput(int lineStart, std::size_t length) {
  cursorToLineEnd(screen_, lineStart, length);
  screen_.newLine();
  writeRaw("Input past end of file");
  screen_.newLine();
  screen_.setCursorVisible(false);
  ProgramExit end{1, true};
  end.line = linesRead_;
  end.asking = asking_;
  throw end;
}

}  // namespace legwise
