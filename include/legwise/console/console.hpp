// The text console: screen output with the line-fit rule, item endings and
// print zones; the number display format; line input with its editor and its
// refusal of unreadable lines. Owns the screen model; keys come from a
// ConsoleHost. endProgram leaves by throwing ProgramExit, which the run
// wrapper (run.hpp) catches to finish the host and pass the status on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "legwise/console/answer_log.hpp"
#include "legwise/console/field.hpp"
#include "legwise/console/host.hpp"
#include "legwise/console/items.hpp"
#include "legwise/console/key_file.hpp"
#include "legwise/screen/always_inline.hpp"
#include "legwise/screen/screen.hpp"

namespace legwise {

class StderrLines;

enum class ItemEnding { NewLine, Stay, NextZone };

// n blanks (n at most 80), for the texts that erase and pad.
inline std::string_view blanks(std::size_t n) {
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  return kBlanks.substr(0, n);
}

struct ProgramExit {
  int status;
  bool inputEnded = false;     // the input ended inside a read
  const char* told = nullptr;  // why the run ends, for stderr (without the program's name)
  // The errno of a read of the keys that failed: the input is refused, told
  // as "standard input: ...", and nothing is written on stdout.
  int inputError = 0;
  // Where the input ended: the line it would have held (1 for the first)
  // and the field that was asking for it.
  std::size_t line = 0;
  Field asking{};
};

// Why an answer was not taken: the console's own refusals of a line, or
// the form's of an answer that the console read.
enum class Refusal : std::uint8_t {
  RedoFromStart,  // not one item: "Redo from start", asked again
  Overflow,       // a number beyond single precision: "Overflow", asked again
  AskedAgain,     // an item that the field does not take: asked again, no message
  BadInput,       // a zone that no text matches: "Bad Input", the form starts afresh
};

// Told of every refused line, with its number among the lines read (1 for
// the first): a script's view of what the form would not take.
class RefusalObserver {
 public:
  virtual ~RefusalObserver() = default;
  virtual void refused(const Field& field, std::string_view line, Refusal why,
                       std::size_t lineNumber) = 0;
};

class Console {
 public:
  explicit Console(ConsoleHost& keys) : keys_(keys), transcribed_(keys.transcribes()) {}

  const Screen& screen() const { return screen_; }
  Screen& screen() { return screen_; }
  // Every line that readNumber or readText accepts is kept there, by the
  // field the read named.
  void logAnswers(AnswerLog* log) { answers_ = log; }
  // An unseen console keeps the screen's cursor and colours but writes no
  // cells: where no one will ever look at them (the results stream read
  // from a file), writing them would be most of the work. The screen then
  // holds whatever it held; only its cursor is the form's.
  void setUnseen(bool unseen) {
    unseen_ = unseen;
    quiet_ = unseen && !transcribed_;
    fileLines_ = keys_.keyFile();
    lines_ = quiet_ ? fileLines_ : nullptr;
  }
  void observeRefusals(RefusalObserver* observer) { refusals_ = observer; }
  // Where the run's lines for stderr go (the run wrapper's, run.hpp), or none.
  void tellOn(StderrLines* lines) { stderr_ = lines; }
  StderrLines* stderrLines() const { return stderr_; }

  // A stretch of the program (a turn, from one clearing of the screen to
  // the next) may run unseen where its keys are lines at hand in the host's
  // key file: no text is written and no read shows its line (only a
  // refusal's new lines may scroll the rows as they stand), and whatever
  // the stretch does to the cells, the next clearing wipes. Before anything
  // that someone may see or that leaves the console (the host asked for
  // keys, which may show the frame or read the next block; a line for the
  // editor; a refusal told; the program's end), it throws StretchToBeSeen
  // instead, and its caller runs it again, seen, from the mark: the block
  // that held its keys still stands. Not on a console that is unseen, said
  // or observed already.
  struct StretchMark {
    KeyFile::Mark keys;
    Screen::Settings screen;
    std::string_view lastLine;
    std::size_t linesRead;
  };
  struct StretchToBeSeen {};
  bool mayRunUnseen() const {
    return stretches_ && !unseen_ && !transcribed_ && fileLines_ != nullptr &&
           answers_ == nullptr && refusals_ == nullptr;
  }
  // A turn's keys are some thirty bytes: a stretch begins only where the
  // block holds many more, so that near a block's end (and the file's,
  // where the program closes) the turns are seen from the start, with no
  // throw; a turn that needs more than this costs one.
  static constexpr std::size_t kStretchBytes = 512;
  bool beginUnseenStretch(StretchMark& mark) {
    if (!mayRunUnseen() || fileLines_->bytesAtHand() < kStretchBytes) return false;
    mark = {fileLines_->mark(), screen_.settings(), lastLine_, linesRead_};
    inStretch_ = true;
    unseen_ = true;
    quiet_ = true;
    lines_ = fileLines_;
    return true;
  }
  void endUnseenStretch() {
    inStretch_ = false;
    unseen_ = false;
    quiet_ = false;
    lines_ = nullptr;
  }
  void seeAgainFrom(const StretchMark& mark) {
    fileLines_->rewind(mark.keys);
    screen_.restore(mark.screen);
    lastLine_ = mark.lastLine;
    linesRead_ = mark.linesRead;
    endUnseenStretch();
  }
  // Every stretch seen: the reference that the tests hold the stretches to.
  void allowUnseenStretches(bool allowed) { stretches_ = allowed; }
  bool keysFromFile() const { return keys_.keysFromFile(); }
  // The form does not take the answer of the last read (of this field),
  // which it asks again or starts afresh after: before the next read, while
  // that line stands.
  void refuseAnswer(const Field& field, Refusal why) {
    if (refusals_ != nullptr) {
      if (inStretch_) stretchToBeSeen();
      refusals_->refused(field, lastAnswer(field), why, linesRead_);
    }
  }

  // Whether the host says what the form asks and shows.
  bool transcribed() const { return transcribed_; }
  // Words about the answer just refused for whoever listens (ConsoleHost::note).
  void note(std::string_view words) {
    if (transcribed_) keys_.note(words);
  }
  // The screen as it stands, held a moment where someone sees it and types
  // (ConsoleHost::holdFrame); nothing while a stretch runs unseen, whose
  // keys come from a file.
  void holdFrame(int ms) {
    if (!unseen_) keys_.holdFrame(screen_, ms);
  }

  void setTextMode();
  void setColours(int foreground, int background, int border);
  void keyLabelsOff();
  void clearScreen();
  void moveCursor(int row, int column) {
    checkPlace(row, column);
    screen_.moveCursor(row, column);
  }
  LEGWISE_ALWAYS_INLINE void writeText(std::string_view text, ItemEnding ending) {
    writeItem(text, ending);
  }
  // On an unseen console, nothing: tested where the number is written.
  LEGWISE_ALWAYS_INLINE void writeNumber(float value, ItemEnding ending) {
    if (!unseen()) showNumber(value, ending);
  }
  // moveCursor, then the item: how the screen form places nearly everything.
  // On an unseen console the place is only checked: items there are not
  // followed, and every prompt is placed by a moveCursor of its own.
  LEGWISE_ALWAYS_INLINE void writeTextAt(int row, int column, std::string_view text,
                                         ItemEnding ending) {
    if (unseen()) return checkPlace(row, column);
    moveCursor(row, column);
    writeItem(text, ending);
  }
  LEGWISE_ALWAYS_INLINE void writeNumberAt(int row, int column, float value, ItemEnding ending) {
    if (unseen()) return checkPlace(row, column);
    moveCursor(row, column);
    showNumber(value, ending);
  }
  // The program's end: the last screen keeps its cursor hidden. Its normal
  // end returns to the host; from inside a read (a break, the end of the
  // input) endProgram unwinds to it with the status, which costs a throw.
  void closeProgram() {
    if (inStretch_) stretchToBeSeen();
    screen_.setCursorVisible(false);
    closed_ = true;
  }
  bool closed() const { return closed_; }
  [[noreturn]] void endProgram(int status);

  // The longest line the editor makes.
  static constexpr std::size_t kMaxLine = 255;
  static_assert(kMaxLine <= AnswerLog::kRoom);

  // Every read names the field it asks for. A quiet console (unseen, and
  // no transcript) takes a line at hand as it stands: its prompt and its
  // echo would be written nowhere, so there is no editor and no screen
  // work, only the item and the log; any other line, and every line
  // of a console that is seen or said, goes the general way (askNumber,
  // askText). Inline, so that each question is this much where it is asked.
  LEGWISE_ALWAYS_INLINE float readNumber(const Field& field, std::string_view prompt,
                                         bool askMark) {
    if (const std::string_view line = lineAtHand(); !noLine(line)) [[likely]] {
      ++linesRead_;
      const NumberItem item = parseNumberLine(line);
      if (item.status == ItemStatus::Ok) [[likely]] {
        accepted(field, line);
        return item.value;
      }
      refuseLine(field, line, item.status);
    }
    return askNumber(field, prompt, askMark);
  }
  // The text stands until the next line is read.
  LEGWISE_ALWAYS_INLINE std::string_view readText(const Field& field, std::string_view prompt,
                                                  bool askMark) {
    if (const std::string_view line = lineAtHand(); !noLine(line)) [[likely]] {
      ++linesRead_;
      const TextItem item = parseTextLine(line);
      if (item.status == ItemStatus::Ok) [[likely]] {
        accepted(field, line);
        return item.value;
      }
      refuseLine(field, line, item.status);
    }
    return askText(field, prompt, askMark);
  }

  // The line a quiet read takes as it stands, or none (noLine): from the
  // key file itself where the host has one, which spares a call through
  // the host each line (ConsoleHost::keyFile).
  LEGWISE_ALWAYS_INLINE std::string_view lineAtHand() {
    if (lines_ != nullptr) [[likely]]
      return lines_->typedLine(kMaxLine);
    if (!quiet_) return {};
    // The host's line stands only until it is next asked for keys.
    awaitingKeys();
    return keys_.typedLine(kMaxLine);
  }

  // Edits one line at the cursor until Enter and returns its bytes, valid
  // until the next line is read; break and end of input end the program
  // from here.
  std::string_view editLine();

 private:
  // The line-fit rule, the text, then its ending. Inline: the screen form's
  // texts are known where they are written.
  LEGWISE_ALWAYS_INLINE void writeItem(std::string_view text, ItemEnding ending) {
    if (unseen()) return;
    fitLine(text.size());
    screen_.putText(text);
    endItem(ending);
  }
  void checkPlace(int row, int column) const {
    const int lastRow = screen_.keyLabels() ? kScrollBottom : kRows;
    if (row < 1 || row > lastRow || column < 1 || column > kColumns) outsideScreen();
  }
  // Whether items need be written at all: on an unseen console nothing
  // reads their cells, and every prompt is placed by moveCursor, not by
  // where the items before it ended, so an item there is not even followed.
  bool unseen() const { return unseen_; }
  // An item that does not fit on the rest of the row starts a new one,
  // unless it is at column 1 already.
  void fitLine(std::size_t length) {
    const int c = screen_.cursorColumn();
    if (length > static_cast<std::size_t>(kColumns + 1 - c) && c != 1) screen_.newLine();
  }
  void endItem(ItemEnding ending) {
    if (ending == ItemEnding::NewLine) {
      screen_.newLine();
    } else if (ending == ItemEnding::NextZone) {
      nextZone();
    }
  }
  void nextZone();
  void showNumber(float value, ItemEnding ending);
  [[noreturn]] static void outsideScreen();
  [[noreturn, gnu::cold]] static void stretchToBeSeen() { throw StretchToBeSeen{}; }
  // Inline, as the reads' prompts are: on an unseen console they are nothing.
  void writeRaw(std::string_view text) {
    if (!unseen()) screen_.putText(text);
  }
  // Before a read that asks the host for keys.
  void awaitingKeys() {
    if (answers_ != nullptr) answers_->awaitingKeys(!keys_.keysFromFile());
  }
  void writePrompt(std::string_view prompt, bool askMark) {
    writeRaw(prompt);
    if (askMark) writeRaw("? ");
  }
  // The general reads: prompt, line, item, "Redo from start" until one passes.
  float askNumber(const Field& field, std::string_view prompt, bool askMark);
  std::string_view askText(const Field& field, std::string_view prompt, bool askMark);
  std::string_view takeLine();
  std::string_view editInEditor();
  void showTypedLine(std::string_view whole);
  void showLineInEditor(std::string_view whole);
  // A line read is taken as the field's answer: kept in the log, and for
  // a refusal that the form makes of it afterwards. Where the log keeps
  // the field, its line is that: no second copy of the view each read.
  LEGWISE_ALWAYS_INLINE void accepted(const Field& field, std::string_view line) {
    if (answers_ != nullptr && field.id < AnswerLog::kFields) {
      answers_->keep(field.id, line, linesRead_);
    } else {
      lastLine_ = line;
    }
  }
  // The line accepted last, the answer of `field`.
  std::string_view lastAnswer(const Field& field) const {
    if (answers_ != nullptr && field.id < AnswerLog::kFields)
      return answers_->answer(field.id).line;
    return lastLine_;
  }

  // "Redo from start", after "Overflow" for a number beyond single precision.
  void refuse(ItemStatus status);
  // A line that is not one item: told to the refusals' observer, then refused.
  void refuseLine(const Field& field, std::string_view line, ItemStatus status);
  [[noreturn]] void stopAtBreak(int lineStart, std::size_t length);
  [[noreturn]] void stopAtEndOfInput(int lineStart, std::size_t length);

  Screen screen_;
  ConsoleHost& keys_;
  bool transcribed_;  // the host is told of every read and clear
  AnswerLog* answers_ = nullptr;
  RefusalObserver* refusals_ = nullptr;
  std::string line_;           // the last line the editor made
  std::string_view lastLine_;  // the last line accepted, where the log does not keep it
  Field asking_{};             // the field of the read under way, for an early end
  StderrLines* stderr_ = nullptr;
  std::size_t linesRead_ = 0;  // every Enter ends one
  bool closed_ = false;
  bool stretches_ = true;
  bool inStretch_ = false;
  bool unseen_ = false;
  bool quiet_ = false;        // unseen, and the host transcribes nothing
  KeyFile* lines_ = nullptr;  // a quiet console's key file, where the host has one
  // The host's key file, where it has one: the editor takes a line at hand
  // from it, not through a call to the host.
  KeyFile* fileLines_ = nullptr;
};

}  // namespace legwise
