// The Windows console host, on the classic console API (conhost, Windows
// Terminal through ConPTY, Wine): a screen buffer of its own, so that the
// console shows again what it held once the program ends; the form written
// as cells (code page 437 glyphs as Unicode, the PC colours as the
// console's own attributes, which are the same numbers), only the changed
// rectangle at a time, before every wait for a key; keys read as input
// events, Ctrl+C among them (processed input off). Keys from a redirected
// stdin are read as a key file; stdout is binary, so that the last screen
// and the results are the bytes the Unix program writes.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "legwise/console/key_file.hpp"
#include "legwise/program/process_host.hpp"
#include "legwise/screen/cp437.hpp"
#include "legwise/vt/key_decoder.hpp"
#include "legwise/vt/renderer.hpp"
#include "windows_hosts.hpp"

namespace legwise {

namespace {

// Set by the control handler: a Ctrl+C the console raised as a signal (as
// Wine's console does), and the event that wakes the wait for keys.
volatile LONG gBreak = 0;
HANDLE gBreakEvent = nullptr;
// What the handler gives back on Ctrl+Break, close, logoff, shutdown.
HANDLE gOriginal = INVALID_HANDLE_VALUE;
HANDLE gInput = INVALID_HANDLE_VALUE;
DWORD gInputMode = 0;
bool gInputModeSaved = false;

BOOL WINAPI onControl(DWORD event) {
  if (event == CTRL_C_EVENT) {
    InterlockedExchange(&gBreak, 1);
    if (gBreakEvent != nullptr) SetEvent(gBreakEvent);
    return TRUE;
  }
  if (gOriginal != INVALID_HANDLE_VALUE) SetConsoleActiveScreenBuffer(gOriginal);
  if (gInputModeSaved) SetConsoleMode(gInput, gInputMode);
  return FALSE;  // the default: the process ends
}

// The editing keys by their virtual key; Ctrl+Break as the break.
struct VirtualKey {
  WORD code;
  KeyKind kind;
};
constexpr VirtualKey kVirtualKeys[] = {
    {VK_RETURN, KeyKind::Enter}, {VK_BACK, KeyKind::Backspace}, {VK_DELETE, KeyKind::Del},
    {VK_INSERT, KeyKind::Ins},   {VK_HOME, KeyKind::Home},      {VK_END, KeyKind::End},
    {VK_LEFT, KeyKind::Left},    {VK_RIGHT, KeyKind::Right},    {VK_ESCAPE, KeyKind::Esc},
    {VK_CANCEL, KeyKind::Break},
};

// A key-down event as a key: an editing key, Ctrl+C (character 3 with
// processed input off) as the break, a character, else the bell.
Key keyOf(WORD virtualKey, wchar_t ch) {
  for (const VirtualKey& v : kVirtualKeys) {
    if (v.code == virtualKey) return Key{v.kind, 0};
  }
  if (ch == 3) return Key{KeyKind::Break, 0};
  if (ch >= 32) return characterKey(static_cast<char32_t>(ch));
  return Key{KeyKind::Unmapped, 0};
}

bool isConsole(HANDLE h) {
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode) != 0;
}

class WindowsConsoleHost : public RunHost, private KeyBlockSource {
 public:
  explicit WindowsConsoleHost(bool results);
  ~WindowsConsoleHost() override { giveBack(); }
  WindowsConsoleHost(const WindowsConsoleHost&) = delete;
  WindowsConsoleHost& operator=(const WindowsConsoleHost&) = delete;

  Key readKey(const Screen& frame) override {
    return keysFromConsole_ ? nextConsoleKey(frame) : keyFile_.next(frame);
  }
  void discardTypeAhead() override {
    if (keysFromConsole_) FlushConsoleInputBuffer(in_);
  }
  void bell() override { bellPending_ = true; }
  bool redirected() const override { return !(keysFromConsole_ && drawing_) || noticeShown_; }
  bool keysFromFile() const override { return !keysFromConsole_; }
  void pause(const Screen& frame) override {
    draw(frame);
    Sleep(300);
  }
  std::string_view typedAhead(std::size_t most) override {
    return keysFromConsole_ ? std::string_view() : keyFile_.typedAhead(most);
  }
  void takeTyped(std::size_t count) override { keyFile_.takeTyped(count); }
  bool typedLine(std::size_t most, std::string_view& line) override {
    return !keysFromConsole_ && keyFile_.typedLine(most, line);
  }
  bool unseen() const override { return !drawing_ && results_; }
  void text(std::string_view bytes) override { text_.append(bytes); }
  int finish(const Screen& last, int status) override;
  bool lastScreenSeen() const override { return drawing_ || !results_; }

 private:
  BlockRead readBlock(char* buffer, std::size_t room, const Screen& frame) override;
  Key nextConsoleKey(const Screen& frame);
  void measure();
  void draw(const Screen& frame);
  void giveBack();
  void send(std::string_view bytes);

  HANDLE in_;
  HANDLE out_;
  HANDLE buffer_ = INVALID_HANDLE_VALUE;
  HANDLE ownConsole_ = INVALID_HANDLE_VALUE;  // CONOUT$, where stdout is not the console
  bool keysFromConsole_ = false;
  bool drawing_ = false;
  bool results_;
  bool outConsole_ = false;
  KeyFile keyFile_{*this};
  CHAR_INFO shown_[kRows * kColumns] = {};
  bool known_ = false;
  bool noticeShown_ = false;
  bool bellPending_ = false;
  bool cursorKnown_ = false;
  CONSOLE_CURSOR_INFO cursor_{};
  int columns_ = kColumns;
  int rows_ = kRows;
  int writeError_ = 0;
  bool givenBack_ = false;
  std::string text_;
};

WindowsConsoleHost::WindowsConsoleHost(bool results)
    : in_(GetStdHandle(STD_INPUT_HANDLE)),
      out_(GetStdHandle(STD_OUTPUT_HANDLE)),
      results_(results) {
  keysFromConsole_ = isConsole(in_);
  outConsole_ = isConsole(out_);
  HANDLE console = out_;
  if (!outConsole_ && keysFromConsole_) {
    // Drawn on the console, the last screen to the file.
    console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    ownConsole_ = console;
  }
  drawing_ = isConsole(console);
  if (!drawing_) {
    keysFromConsole_ = false;
    return;
  }
  gOriginal = console;
  buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer_ == INVALID_HANDLE_VALUE) {
    drawing_ = false;
    keysFromConsole_ = false;
    return;
  }
  if (keysFromConsole_) {
    gInput = in_;
    gInputModeSaved = GetConsoleMode(in_, &gInputMode) != 0;
    // Keys as events, Ctrl+C among them; window size changes told.
    SetConsoleMode(in_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  }
  gBreakEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetConsoleCtrlHandler(onControl, TRUE);
  SetConsoleActiveScreenBuffer(buffer_);
  measure();
}

// The window's size, and the buffer at least as large as the form. The
// buffer is resized only where its size changes: every resize is itself a
// WINDOW_BUFFER_SIZE_EVENT, and answering each one with another would
// never end.
void WindowsConsoleHost::measure() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  const HANDLE active = buffer_ != INVALID_HANDLE_VALUE ? buffer_ : gOriginal;
  if (GetConsoleScreenBufferInfo(active, &info) == 0) return;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const COORD size{static_cast<SHORT>(columns < kColumns ? kColumns : columns),
                   static_cast<SHORT>(rows < kRows ? kRows : rows)};
  if (size.X != info.dwSize.X || size.Y != info.dwSize.Y) {
    SetConsoleScreenBufferSize(buffer_, size);
  }
  if (columns != columns_ || rows != rows_) known_ = false;  // drawn whole again
  columns_ = columns;
  rows_ = rows;
}

void WindowsConsoleHost::draw(const Screen& frame) {
  if (!drawing_) return;
  if (bellPending_) {
    MessageBeep(0xFFFFFFFF);
    bellPending_ = false;
  }
  if (columns_ < kColumns || rows_ < kRows) {
    if (noticeShown_) return;
    noticeShown_ = true;
    known_ = false;
    const std::array<std::string, 3> lines = smallTerminalLines(columns_, rows_);
    DWORD written = 0;
    const COORD origin{0, 0};
    FillConsoleOutputCharacterW(buffer_, L' ', kColumns * kRows, origin, &written);
    FillConsoleOutputAttribute(buffer_, 7, kColumns * kRows, origin, &written);
    for (short r = 0; r < 3; ++r) {
      const std::wstring w(lines[r].begin(), lines[r].end());
      WriteConsoleOutputCharacterW(buffer_, w.c_str(), static_cast<DWORD>(w.size()), COORD{0, r},
                                   &written);
    }
    return;
  }
  noticeShown_ = false;
  CHAR_INFO next[kRows * kColumns];
  int top = kRows, bottom = -1, left = kColumns, right = -1;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = frame.at(r + 1, c + 1);
      CHAR_INFO& ci = next[r * kColumns + c];
      ci.Char.UnicodeChar = static_cast<WCHAR>(cp437ToUnicode(cell.ch));
      ci.Attributes = static_cast<WORD>((cell.fg & 15) | ((cell.bg & 15) << 4));
      const CHAR_INFO& old = shown_[r * kColumns + c];
      if (!known_ || old.Char.UnicodeChar != ci.Char.UnicodeChar ||
          old.Attributes != ci.Attributes) {
        top = r < top ? r : top;
        bottom = r > bottom ? r : bottom;
        left = c < left ? c : left;
        right = c > right ? c : right;
      }
    }
  }
  if (bottom >= 0) {
    SMALL_RECT area{static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(right),
                    static_cast<SHORT>(bottom)};
    WriteConsoleOutputW(buffer_, next, COORD{kColumns, kRows},
                        COORD{static_cast<SHORT>(left), static_cast<SHORT>(top)}, &area);
    for (int i = 0; i < kRows * kColumns; ++i) shown_[i] = next[i];
    known_ = true;
  }
  // The cursor: an underline, or the lower half block in insert mode.
  CONSOLE_CURSOR_INFO cursor{frame.cursorShape() == CursorShape::Block ? 50U : 12U,
                             frame.cursorVisible() ? TRUE : FALSE};
  if (!cursorKnown_ || cursor.dwSize != cursor_.dwSize || cursor.bVisible != cursor_.bVisible) {
    SetConsoleCursorInfo(buffer_, &cursor);
    cursor_ = cursor;
    cursorKnown_ = true;
  }
  if (frame.cursorVisible()) {
    const int column = frame.cursorColumn() > kColumns ? kColumns : frame.cursorColumn();
    SetConsoleCursorPosition(
        buffer_, COORD{static_cast<SHORT>(column - 1), static_cast<SHORT>(frame.cursorRow() - 1)});
  }
}

Key WindowsConsoleHost::nextConsoleKey(const Screen& frame) {
  for (;;) {
    if (InterlockedExchange(&gBreak, 0) != 0) return Key{KeyKind::Break, 0};
    draw(frame);
    // Keys, or a break the control handler was told of.
    if (gBreakEvent != nullptr) {
      HANDLE waits[2] = {in_, gBreakEvent};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) continue;
    }
    INPUT_RECORD record{};
    DWORD count = 0;
    if (ReadConsoleInputW(in_, &record, 1, &count) == 0 || count == 0) {
      return Key{KeyKind::EndOfInput, 0};
    }
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      measure();
      continue;
    }
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
    if (k.wVirtualKeyCode == VK_SHIFT || k.wVirtualKeyCode == VK_CONTROL ||
        k.wVirtualKeyCode == VK_MENU || k.wVirtualKeyCode == VK_CAPITAL) {
      continue;
    }
    const Key key = keyOf(k.wVirtualKeyCode, k.uChar.UnicodeChar);
    // While the too-small notice stands, no one sees the answer.
    if (noticeShown_ && key.kind != KeyKind::Break) {
      bell();
      continue;
    }
    return key;
  }
}

BlockRead WindowsConsoleHost::readBlock(char* buffer, std::size_t room, const Screen& frame) {
  if (InterlockedExchange(&gBreak, 0) != 0) return {BlockRead::Outcome::Break, 0};
  draw(frame);
  DWORD n = 0;
  if (ReadFile(in_, buffer, static_cast<DWORD>(room), &n, nullptr) == 0 || n == 0) {
    return {BlockRead::Outcome::Ended, 0};
  }
  return {BlockRead::Outcome::Bytes, n};
}

void WindowsConsoleHost::giveBack() {
  if (givenBack_) return;
  givenBack_ = true;
  if (gInputModeSaved) SetConsoleMode(in_, gInputMode);
  gInputModeSaved = false;
  if (buffer_ != INVALID_HANDLE_VALUE) {
    SetConsoleActiveScreenBuffer(gOriginal);
    CloseHandle(buffer_);
    buffer_ = INVALID_HANDLE_VALUE;
  }
  if (ownConsole_ != INVALID_HANDLE_VALUE) CloseHandle(ownConsole_);
  ownConsole_ = INVALID_HANDLE_VALUE;
  gOriginal = INVALID_HANDLE_VALUE;
  SetConsoleCtrlHandler(onControl, FALSE);
  if (gBreakEvent != nullptr) CloseHandle(gBreakEvent);
  gBreakEvent = nullptr;
}

void WindowsConsoleHost::send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() && writeError_ == 0) {
    writeError_ = errno != 0 ? errno : EIO;
  }
}

int WindowsConsoleHost::finish(const Screen& last, int /*status*/) {
  if (drawing_) {
    Screen shown = last;
    shown.setCursorVisible(false);
    draw(shown);
  }
  giveBack();
  if (!outConsole_ && !results_) send(screenText(last));
  send(text_);
  text_.clear();
  if (std::fflush(stdout) != 0 && writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
  return writeError_;
}

}  // namespace

void prepareStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
}

std::unique_ptr<RunHost> hostForThisProcess(bool plainAsked, bool results) {
  if (plainAsked) return makeWindowsPlainHost(isConsole(GetStdHandle(STD_INPUT_HANDLE)));
  return std::make_unique<WindowsConsoleHost>(results);
}

}  // namespace legwise
