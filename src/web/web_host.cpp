// The web page's host of the console, compiled to WebAssembly. Before every
// wait for a key the frame goes to the page, which paints its <pre>, and
// the words of what the form gained and asks go to its live region; the
// wait itself hands control back to the browser (Asyncify) until the page
// has a key. Keys come as events the page queues: a key of the keyboard by
// its kind, or a text (the URL's #keys=, a paste), which is read as a key
// file is, a line ending at CR or LF. A long text is taken in chunks: the
// page is painted and the browser given its turn every few milliseconds,
// so that no task holds the tab for long, and the bells of one chunk ring
// once. At every wait the page is also told the field's question and the
// line being edited, which its typing input holds for a screen reader.
#include <emscripten.h>

#include <cstdint>
#include <deque>
#include <iterator>
#include <string>

#include "legwise/calculator/form_fields.hpp"
#include "legwise/calculator/program.hpp"
#include "legwise/console/key_file.hpp"
#include "legwise/console/run.hpp"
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
EM_JS(int, lwTextLength, (), { return lengthBytesUTF8(Module.lwText()); });
EM_JS(void, lwTakeText, (char* buffer, int size), {
  stringToUTF8(Module.lwTakeText(), buffer, size);
});
EM_JS(void, lwDiscard, (), { Module.lwDiscard(); });
EM_JS(void, lwBell, (), { Module.lwBell(); });
EM_JS(void, lwPause, (int ms), {
  return Asyncify.handleSleep(function(wakeUp) { setTimeout(wakeUp, ms); });
});
EM_JS(void, lwSay, (const char* text, int refusal), {
  Module.lwSay(UTF8ToString(text), refusal !== 0);
});
EM_JS(void, lwField, (const char* question, const char* line, int cursor), {
  Module.lwField(UTF8ToString(question), UTF8ToString(line), cursor);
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

class WebHost : public RunHost {
 public:
  Key readKey(const Screen& frame) override {
    if (keys_.empty() && lwPending() == 0) {
      // Nothing at hand: the user is waited for.
      show(frame);
      ring();
      if (sayPending_) {
        // The pause after the notice of an end not later than the start
        // follows a refusal.
        say(transcript_.next(frame), formField(field_) == FormField::NoticePause);
        lwAddress(flight_.c_str());
        sayPending_ = false;
      }
      tellField();
      while (keys_.empty()) take(PageEventWord{lwWaitEvent()});
      chunkStart_ = emscripten_get_now();
    } else {
      if (emscripten_get_now() - chunkStart_ > kChunkMs) {
        show(frame);
        ring();
        lwPause(0);
        chunkStart_ = emscripten_get_now();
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
    transcript_.reading(field, screen);
    if (formField(field) == FormField::StartHour && lastEntered_ == FormField::Again) {
      flight_.clear();
    }
    field_ = field;
    asked_ = true;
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
  void clearing(const Screen& screen) override {
    if (keys_.empty() && lwPending() == 0) say(transcript_.clearing(screen), asked_);
  }
  // Every line entered makes the keys of the flight so far, which the page
  // keeps in its address.
  void entered(const Field& field, std::string_view line, const Screen& screen) override {
    transcript_.entered(screen);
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
  // The break's two lines are said whole while they wait, and the typing
  // input asks what they ask.
  void showFor(const Screen& frame, int ms) override {
    show(frame);
    ring();
    say(transcript_.last(frame), false);
    question_ = "Hit any key to return to system";
    lineText_.clear();
    lwField(question_.c_str(), lineText_.c_str(), 0);
    lwPause(ms);
  }
  // The last screen stays on the page, and its words are said.
  int finish(const Screen& last, int /*status*/) override {
    show(last);
    ring();
    // Ended to start afresh, the page has its new address already.
    if (!restarting_) {
      say(transcript_.last(last), false);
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
    question_ = PlainTranscript::question(field_);
    if (!question_.empty() && question_.back() == ' ') question_.pop_back();
    lineText_.clear();
    for (const char ch : line_) {
      appendGlyph(lineText_, static_cast<std::uint8_t>(ch), Charset::Utf8);
    }
    lwField(question_.c_str(), lineText_.c_str(), static_cast<int>(cursor_));
  }

  std::deque<Key> keys_;
  PlainTranscript transcript_{Charset::Utf8};
  bool sayPending_ = true;  // a line was entered since the page last spoke
  std::string flight_;      // the lines of the flight so far
  FormField lastEntered_ = FormField::StartHour;
  Field field_;            // the field being read
  bool asked_ = false;     // a field has been read: a clear takes away a refusal
  std::string_view line_;  // the line being edited, as the editor last told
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
extern "C" EMSCRIPTEN_KEEPALIVE int lw_run() {
  legwise::WebHost host;
  return legwise::runOnForStatus(host, legwise::calculatorProgram());
}
