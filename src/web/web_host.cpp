// The web page's host of the console, compiled to WebAssembly. Before every
// wait for a key the frame goes to the page, which paints its <pre>, and
// the words of what the form gained and asks go to its live region; the
// wait itself hands control back to the browser (Asyncify) until the page
// has a key. Keys come as events the page queues: a key of the keyboard by
// its kind, or a text (the URL's #keys=, a paste), which is read as a key
// file is, a line ending at CR or LF. A long text is taken in chunks: the
// page is painted and the browser given its turn every few milliseconds,
// so that no task holds the tab for long, and the bells of one chunk ring
// once. At every wait the page is also told the field's question, whether
// it takes a number, and the line being edited, which its typing input
// holds for a screen reader and a phone's keyboard suits.
//
// What is said differs from the plain lines where the page's listener
// needs it: the legend zone by zone, once; a refused answer named with
// the refusal messages' words and what the form does next; the ending
// day's question with the name the notice gives it; the break's moments
// as the page waits through them; and the lines a link replayed, which no
// one heard typed, said with the screen they led to.
#include <emscripten.h>

#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/cycle_state.hpp"
#include "legwise/calculator/form_fields.hpp"
#include "legwise/calculator/refusals.hpp"
#include "legwise/console/key_file.hpp"
#include "legwise/console/run.hpp"
#include "legwise/plain/screen_words.hpp"
#include "legwise/plain/transcript.hpp"
#include "legwise/screen/cp437.hpp"

// The page's side; each calls a function the page gave the module.
// clang-format off
EM_JS(void, lwShowFrame, (const char* text, const unsigned char* attrs, int row, int column,
                          int visible, int block), {
  Module.lwShow(UTF8ToString(text), HEAPU8.slice(attrs, attrs + 2000), row, column, visible,
                block);
});
EM_JS(int, lwWaitEvent, (), {
  return Asyncify.handleSleep(function(wakeUp) { Module.lwNext(wakeUp); });
});
EM_JS(int, lwPending, (), { return Module.lwPending() ? 1 : 0; });
EM_JS(int, lwRestarting, (), { return Module.lwRestarting() ? 1 : 0; });
EM_JS(int, lwTextLength, (), { return lengthBytesUTF8(Module.lwText()); });
EM_JS(void, lwTakeText, (char* buffer, int size), {
  stringToUTF8(Module.lwTakeText(), buffer, size);
});
EM_JS(void, lwDiscard, (), { Module.lwDiscard(); });
EM_JS(void, lwBell, (), { Module.lwBell(); });
EM_JS(void, lwAfterDraw, (), {
  return Asyncify.handleSleep(function(wakeUp) { Module.lwAfterDraw(wakeUp); });
});
EM_JS(void, lwPause, (int ms), {
  return Asyncify.handleSleep(function(wakeUp) { setTimeout(wakeUp, ms); });
});
EM_JS(void, lwSay, (const char* text, int refusal), {
  Module.lwSay(UTF8ToString(text), refusal !== 0);
});
EM_JS(void, lwField, (const char* question, const char* line, int cursor, int number), {
  Module.lwField(UTF8ToString(question), UTF8ToString(line), cursor, number !== 0);
});
EM_JS(void, lwAddress, (const char* keys), { Module.lwAddress(UTF8ToString(keys)); });
// clang-format on

namespace legwise {

namespace {

// The kinds of the page's events (page.js numbers them the same way).
enum class PageEvent : int {
  Char = 0,
  Enter,
  Backspace,
  Left,
  Right,
  Home,
  End,
  Ins,
  Del,
  Esc,
  Break,
  Text,
  Restart,  // the page starts afresh (Start again, a new link): the run ends
};

// The keys of the events from Enter to Break, in the events' order.
constexpr KeyKind kPageKeys[] = {KeyKind::Enter, KeyKind::Backspace, KeyKind::Left, KeyKind::Right,
                                 KeyKind::Home,  KeyKind::End,       KeyKind::Ins,  KeyKind::Del,
                                 KeyKind::Esc,   KeyKind::Break};
static_assert(std::size(kPageKeys) == static_cast<std::size_t>(PageEvent::Break) -
                                          static_cast<std::size_t>(PageEvent::Enter) + 1);

// One event as the page hands it over: its kind in the high bits, a Unicode
// character below.
struct PageEventWord {
  int word;
  PageEvent kind() const { return static_cast<PageEvent>(word >> 24); }
  char32_t character() const { return static_cast<char32_t>(word & 0xFFFFFF); }
};

// How long keys at hand are taken before the page is painted and the
// browser has its turn: well inside the 50 ms of a long task.
constexpr double kChunkMs = 8.0;

// The fields that read a number, for which a phone offers its number
// keyboard; the others read a text.
bool readsNumber(FormField f) {
  switch (f) {
    case FormField::StartHour:
    case FormField::StartMinute:
    case FormField::EndingDay:
    case FormField::EndHour:
    case FormField::EndMinute:
    case FormField::NoticePause:
      return true;
    default:
      return false;
  }
}

// The field as the page says it: the ending day's question carries the
// name by which the notice of an end not after the start refers to it.
Field spokenField(const Field& f) {
  if (formField(f) == FormField::EndingDay) return Field{f.id, f.form, "ending day (Day2)"};
  return f;
}

// What the typing input is named while the break's lines stand: first the
// pause in which no key is taken, then the wait for the key that ends.
constexpr const char* kBreakPause = "Break: the run is ending, wait a moment";
constexpr const char* kBreakKey = "Press any key to end the run";

// The rows the zone legend stands on once its last line has scrolled it up.
constexpr int kLegendFirst = 21;
constexpr int kLegendLast = 23;

// The words of a whole row.
std::vector<Word> wordsOf(const Screen& s, int row) {
  return wordsOf(s, row, 1, kColumns);
}

// The word's text appended, after `gap` where `out` holds some already.
void addText(std::string& out, const char* gap, const Screen& s, int row, Word w) {
  if (!out.empty()) out += gap;
  out += textOf(s, row, w.first, w.last, Charset::Utf8);
}

bool isName(const Screen& s, int row, Word w) {
  for (int c = w.first; c <= w.last; ++c) {
    if (s.at(row, c).ch < 'A' || s.at(row, c).ch > 'Z') return false;
  }
  return true;
}

// Whether two stretches overlap or touch.
bool touch(Word a, Word b) {
  return a.first <= b.last + 1 && a.last + 1 >= b.first;
}

// The legend zone by zone, each name with the offset under it ("ADT +3,
// AST +4, ..."), then its note and the offsets no name stands over.
std::string legendWords(const Screen& s) {
  const std::vector<Word> names = wordsOf(s, kLegendFirst);
  const std::vector<Word> offsets = wordsOf(s, kLegendFirst + 1);
  bool paired[kColumns / 2 + 1] = {};
  std::string zones;
  std::string note;
  std::string loose;
  for (const Word& n : names) {
    bool found = false;
    for (std::size_t j = 0; j < offsets.size() && !found && isName(s, kLegendFirst, n); ++j) {
      const Word o = offsets[j];
      if (o.first <= n.last && o.last >= n.first && isNumber(s, kLegendFirst + 1, o)) {
        addText(zones, ", ", s, kLegendFirst, n);
        addText(zones, " ", s, kLegendFirst + 1, o);
        paired[j] = true;
        found = true;
      }
    }
    if (!found) addText(note, " ", s, kLegendFirst, n);
  }
  for (int r = kLegendFirst + 1; r <= kLegendLast; ++r) {
    const std::vector<Word> spans = wordsOf(s, r);
    for (std::size_t j = 0; j < spans.size(); ++j) {
      if (r == kLegendFirst + 1 && paired[j]) continue;
      if (isNumber(s, r, spans[j])) {
        addText(loose, ", ", s, r, spans[j]);
      } else {
        addText(note, " ", s, r, spans[j]);
      }
    }
  }
  if (!note.empty()) zones += ". " + note;
  if (!loose.empty()) zones += ": " + loose;
  return zones;
}

// A row of labels: at least three words, none of them a number.
bool headsRow(const Screen& s, int row) {
  if (row < 1 || row >= kLegendFirst) return false;
  const std::vector<Word> words = wordsOf(s, row);
  for (const Word& w : words) {
    if (isNumber(s, row, w)) return false;
  }
  return words.size() >= 3;
}

// A row of answers and values said whole (a link replayed it, no one heard
// it typed), each with the label that heads it ("Hour 10, min 30, a/p p,
// zone EST, 24h 22, ..."); empty where the row is no such row (two numbers
// at least, a label over every word). `heads` is the labels' row. Labels
// the form has blanked since (the start row's, once the end is asked) are
// taken from `earlier`, the screen as it stood then.
std::string headedRow(const Screen& s, const Screen& earlier, int row, int& heads) {
  const std::vector<Word> words = wordsOf(s, row);
  int numbers = 0;
  for (const Word& w : words) numbers += isNumber(s, row, w) ? 1 : 0;
  if (numbers < 2) return {};
  for (int k = 0; k < 4; ++k) {
    const int h = k == 0 ? row - 1 : k == 1 ? row + 1 : k == 2 ? row - 2 : row + 1;
    const Screen& from = k == 3 ? earlier : s;
    if (!headsRow(from, h)) continue;
    const std::vector<Word> labels = wordsOf(from, h);
    std::string out;
    bool all = true;
    for (const Word& w : words) {
      const Word* label = nullptr;
      for (const Word& l : labels) {
        if (label == nullptr && touch(l, w)) label = &l;
      }
      if (label == nullptr) {
        all = false;
        break;
      }
      addText(out, ", ", from, h, *label);
      addText(out, " ", s, row, w);
    }
    if (all) {
      heads = k == 3 ? 0 : h;
      return out;
    }
  }
  return {};
}

class WebHost : public RunHost {
 public:
  Key readKey(const Screen& frame) override {
    if (keys_.empty() && lwPending() == 0) {
      // Nothing at hand: the user is waited for.
      show(frame);
      ring();
      // The first frame is drawn before its words are worked out, and
      // those of the clear before it (the title's).
      if (!drawn_) {
        drawn_ = true;
        lwAfterDraw();
        for (const auto& [cleared, asked] : early_) sayCleared(cleared, asked);
        early_.clear();
      }
      if (sayPending_ && !broken_) {
        // The pause after the notice of an end not later than the start
        // follows a refusal.
        say(refusalWords_ + spoken(transcript_.next(frame), frame),
            formField(field_) == FormField::NoticePause);
        refusalWords_.clear();
        lwAddress(flight_.c_str());
        sayPending_ = false;
      }
      waited_ = true;
      tellField();
      while (keys_.empty()) take(PageEventWord{lwWaitEvent()});
      chunkStart_ = emscripten_get_now();
    } else {
      if (emscripten_get_now() - chunkStart_ > kChunkMs) {
        show(frame);
        ring();
        lwPause(0);
        chunkStart_ = emscripten_get_now();
        // Start again (or a new link) while keys are at hand: the run ends
        // here, the keys it still holds unread.
        if (lwRestarting() != 0) {
          restarting_ = true;
          throw ProgramExit{0};
        }
      }
      while (keys_.empty()) take(PageEventWord{lwWaitEvent()});
    }
    const Key k = keys_.front();
    keys_.pop_front();
    if (k.kind == KeyKind::Enter) sayPending_ = true;
    return k;
  }
  bool transcribes() const override { return true; }
  // A new flight begins where the form asks the start hour right after
  // the Again prompt took its answer: the form, not the typed text, tells
  // that the answer was yes.
  void reading(const Field& field, const Screen& screen) override {
    transcript_.reading(spokenField(field), screen);
    if (formField(field) == FormField::StartHour && lastEntered_ == FormField::Again) {
      flight_.clear();
    }
    // The start row's labels, which the end's questions blank, as they
    // stood, for a link's replay said later.
    if (formField(field) == FormField::EndingDay && keys_.size() + lwPending() > 0) {
      beforeEnd_ = screen;
    }
    field_ = field;
    asked_ = true;
    waited_ = false;
    line_ = {};
    cursor_ = 0;
  }
  void editing(std::string_view line, std::size_t cursor) override {
    line_ = line;
    cursor_ = cursor;
  }
  // A refusal the form takes away at once is said, where the user waits to
  // hear it; keys at hand (a link replayed) are not held up for it. The
  // title the first clear takes away is no refusal.
  // A refused zone is said in the refusal's own words, with what the form
  // does next, in place of the rows the clear takes away.
  void clearing(const Screen& screen) override {
    if (keys_.empty() && lwPending() == 0) {
      if (!drawn_) {
        early_.emplace_back(screen, asked_);
        return;
      }
      sayCleared(screen, asked_);
    }
  }
  // A refused answer the user typed, named as the refusal messages name it
  // and said where the form asks again (or, for a zone, at the clear). A
  // line a link replayed is not: its screen is said as a whole.
  void refused(const Field& field, std::string_view line, Refusal why) {
    if (!waited_) return;
    std::string answer = "'";
    for (const char ch : line) appendGlyph(answer, static_cast<std::uint8_t>(ch), Charset::Utf8);
    answer += '\'';
    // The refusal messages' words; a listener also hears where the form
    // starts again.
    refusalWords_ = refusalWords(field, answer, why);
    if (why == Refusal::BadInput) refusalWords_ += " at the start hour";
    refusalWords_ += '\n';
  }
  // Every line entered makes the keys of the flight so far, which the page
  // keeps in its address.
  // A line the user typed was heard as it was typed; one a link replayed
  // is said with the screen it leads to.
  void entered(const Field& field, std::string_view line, const Screen& screen) override {
    if (waited_) transcript_.entered(screen);
    lastEntered_ = formField(field);
    flight_.append(line);
    flight_ += '\n';
  }
  void discardTypeAhead() override {
    keys_.clear();
    lwDiscard();
  }
  // Rung where the page is next painted: once for the bells of a chunk.
  void bell() override { bellPending_ = true; }
  // The break's two lines are said whole while they wait, "*Break*" a word
  // of its own after the answer it ended; the typing input is named for
  // the pause and then for the key the form waits for.
  void showFor(const Screen& frame, int ms) override {
    show(frame);
    ring();
    std::string words = transcript_.last(frame);
    const std::size_t mark = words.rfind("*Break*");
    if (mark != std::string::npos && mark > 0 && words[mark - 1] != '\n') {
      words.insert(mark, "\n");
    }
    say(words, false);
    broken_ = true;
    lineText_.clear();
    lwField(kBreakPause, lineText_.c_str(), 0, 0);
    lwPause(ms);
  }
  // The last screen stays on the page, and its words are said.
  int finish(const Screen& last, int /*status*/) override {
    show(last);
    ring();
    // Ended to start afresh, the page has its new address already.
    if (!restarting_) {
      say(spoken(transcript_.last(last), last), false);
      lwAddress(flight_.c_str());
    }
    return 0;
  }

  // Paints the frame, the cursor hidden when it is the last.
  void show(const Screen& frame) {
    text_.clear();
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const Cell& cell = frame.at(r, c);
        appendGlyph(text_, cell.ch, Charset::Utf8);
        attrs_[(r - 1) * kColumns + (c - 1)] = static_cast<unsigned char>(
            (cell.fg & 15) | (cell.bg & 7) << 4 | (cell.blink ? 128 : 0));
      }
      if (r < kRows) text_ += '\n';
    }
    lwShowFrame(text_.c_str(), attrs_, frame.cursorRow(), frame.cursorColumn(),
                frame.cursorVisible() ? 1 : 0, frame.cursorShape() == CursorShape::Block ? 1 : 0);
  }

 private:
  void take(PageEventWord event) {
    const PageEvent kind = event.kind();
    if (kind == PageEvent::Char) {
      keys_.push_back(characterKey(event.character()));
    } else if (kind >= PageEvent::Enter && kind <= PageEvent::Break) {
      keys_.push_back(
          Key{kPageKeys[static_cast<int>(kind) - static_cast<int>(PageEvent::Enter)], 0});
    } else if (kind == PageEvent::Text) {
      takeText();
    } else if (kind == PageEvent::Restart) {
      restarting_ = true;
      throw ProgramExit{0};
    }
  }

  // A text read as a key file is: control characters by the file decoder,
  // every other character by code page 437 or the bell.
  void takeText() {
    const int size = lwTextLength() + 1;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    lwTakeText(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(size - 1));
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      char32_t c = b;
      std::size_t length = 1;
      if (b >= 0xF0) {
        c = b & 0x07;
        length = 4;
      } else if (b >= 0xE0) {
        c = b & 0x0F;
        length = 3;
      } else if (b >= 0xC0) {
        c = b & 0x1F;
        length = 2;
      }
      for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k) {
        c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      }
      i += length;
      if (c < 32 || c == 127) {
        const Key k = file_.decode(static_cast<std::uint8_t>(c));
        if (k.kind != KeyKind::Ignored) keys_.push_back(k);
      } else {
        file_.tookPlain();
        keys_.push_back(characterKey(c));
      }
    }
  }

  void sayCleared(const Screen& screen, bool asked) {
    const std::string gone = transcript_.clearing(screen);
    if (!refusalWords_.empty()) {
      say(refusalWords_, false);
      refusalWords_.clear();
    } else {
      say(gone, asked);
    }
  }

  void say(const std::string& text, bool refusal) {
    if (!text.empty()) lwSay(text.c_str(), refusal ? 1 : 0);
  }

  void ring() {
    if (bellPending_) lwBell();
    bellPending_ = false;
  }

  // The question in the form's words, without its blank, and the line as
  // the screen shows it, one character for each of its bytes.
  void tellField() {
    lineText_.clear();
    if (broken_) {
      lwField(kBreakKey, lineText_.c_str(), 0, 0);
      return;
    }
    question_ = PlainTranscript::question(spokenField(field_));
    if (!question_.empty() && question_.back() == ' ') question_.pop_back();
    for (const char ch : line_) {
      appendGlyph(lineText_, static_cast<std::uint8_t>(ch), Charset::Utf8);
    }
    lwField(question_.c_str(), lineText_.c_str(), static_cast<int>(cursor_),
            readsNumber(formField(field_)) ? 1 : 0);
  }

  // The transcript's words with the legend said zone by zone at its first
  // showing and not again, and rows said whole (a link's) with their labels.
  std::string spoken(const std::string& words, const Screen& frame) {
    std::string rows[kRows + 1];
    for (int r = 1; r <= kRows; ++r) rows[r] = rowText(frame, r, 1, kColumns, Charset::Utf8, true);
    // The row each line of the words says whole, 0 for none.
    const auto rowOf = [&](std::string_view text) {
      for (int r = 1; r <= kRows; ++r) {
        if (!rows[r].empty() && text == rows[r]) return r;
      }
      return 0;
    };
    const auto eachLine = [&](auto&& take) {
      for (std::size_t at = 0; at < words.size();) {
        std::size_t end = words.find('\n', at);
        end = end == std::string::npos ? words.size() : end;
        take(std::string_view(words.data() + at, end - at));
        at = end + 1;
      }
    };
    // Rows of values with their labels; the label rows said so.
    std::string headed[kRows + 1];
    bool labelsSaid[kRows + 1] = {};
    eachLine([&](std::string_view line) {
      const int r = rowOf(line);
      int heads = 0;
      if (r != 0 && r < kLegendFirst) headed[r] = headedRow(frame, beforeEnd_, r, heads);
      if (!headed[r].empty()) labelsSaid[heads] = true;
    });
    std::string out;
    bool legend = false;
    eachLine([&](std::string_view line) {
      const int r = rowOf(line);
      if (r >= kLegendFirst && r <= kLegendLast) {
        if (!legendSaid_ && !legend) out += legendWords(frame) + "\n";
        legend = true;
      } else if (r != 0 && !headed[r].empty()) {
        out += headed[r] + "\n";
      } else if (r == 0 || !labelsSaid[r]) {
        out += line;
        out += '\n';
      }
    });
    if (legend) legendSaid_ = true;
    // The question ends the words without a line end.
    if (!out.empty() && (words.empty() || words.back() != '\n')) out.pop_back();
    return out;
  }

  // The console's observer of refusals, which hands them to the host.
  class Refusals : public RefusalObserver {
   public:
    explicit Refusals(WebHost& host) : host_(host) {}
    void refused(const Field& field, std::string_view line, Refusal why,
                 std::size_t /*lineNumber*/) override {
      host_.refused(field, line, why);
    }

   private:
    WebHost& host_;
  };

 public:
  Refusals refusals{*this};

 private:
  std::deque<Key> keys_;
  PlainTranscript transcript_{Charset::Utf8};
  bool sayPending_ = true;  // a line was entered since the page last spoke
  std::string flight_;      // the lines of the flight so far
  FormField lastEntered_ = FormField::StartHour;
  Field field_;          // the field being read
  bool asked_ = false;   // a field has been read: a clear takes away a refusal
  bool waited_ = false;  // the user was waited for during this read: it was typed
  bool broken_ = false;  // the break's lines stand
  bool legendSaid_ = false;
  bool drawn_ = false;  // the first frame was drawn
  // The screens the clears before it took away, and whether a field had
  // been read then.
  std::vector<std::pair<Screen, bool>> early_;
  std::string refusalWords_;  // the last refusal of a typed answer, not said yet
  Screen beforeEnd_;          // the screen where a replayed flight asked its ending day
  std::string_view line_;     // the line being edited, as the editor last told
  std::size_t cursor_ = 0;
  std::string question_;
  std::string lineText_;
  bool bellPending_ = false;
  bool restarting_ = false;
  double chunkStart_ = 0;
  FileKeyDecoder file_;
  std::string text_;
  unsigned char attrs_[kRows * kColumns] = {};
};

}  // namespace

}  // namespace legwise

// One run of the program on the page; resolves with the exit status, the
// last screen left standing with its cursor hidden.
// The host hears of every refusal, to say it.
extern "C" EMSCRIPTEN_KEEPALIVE int lw_run() {
  legwise::WebHost host;
  return legwise::runOnForStatus(host, [&host](legwise::Console& console, const legwise::TextOut&) {
    console.observeRefusals(&host.refusals);
    legwise::CycleState state;
    legwise::runProgram(console, state);
  });
}
