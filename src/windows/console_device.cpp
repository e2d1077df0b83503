// The Windows console as the screen host's device, on the classic console
// API (conhost, Windows Terminal through ConPTY, Wine): a screen buffer of
// its own, so that the console shows again what it held once the program
// ends; the form written as cells (code page 437 glyphs as Unicode, the PC
// colours as the console's own attributes, which are the same numbers),
// only the changed rectangle at a time; keys read as input events, Ctrl+C
// among them (processed input off). A redirected stdin's blocks are read
// for the key file; stdout is binary, so that the last screen and the
// results are the bytes the Unix program writes.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "legwise/hosts/process_host.hpp"
#include "legwise/hosts/screen_host.hpp"
#include "legwise/hosts/wiring.hpp"
#include "legwise/screen/cp437.hpp"
#include "pipe_reader.hpp"
#include "windows_hosts.hpp"

namespace legwise {

namespace {

// Set by the control handler: a Ctrl+C the console raised as a signal (as
// Wine's console does), and the event that wakes the wait for keys.
volatile LONG gBreak = 0;
HANDLE gBreakEvent = nullptr;
// What the handler gives back on Ctrl+Break, close, logoff, shutdown: the
// buffer that was active before, with its cursor, and the input's mode.
HANDLE gOriginal = INVALID_HANDLE_VALUE;
CONSOLE_CURSOR_INFO gOriginalCursor{};
COORD gOriginalPosition{};
bool gOriginalCursorSaved = false;
HANDLE gInput = INVALID_HANDLE_VALUE;
DWORD gInputMode = 0;
bool gInputModeSaved = false;

// The buffer that was active made active again, its cursor set again: a
// console drawn on a terminal (Wine's, ConPTY) shows the cursor as the
// active buffer last set it, and the form's hid it.
void restoreOriginal() {
  if (gOriginal == INVALID_HANDLE_VALUE) return;
  SetConsoleActiveScreenBuffer(gOriginal);
  if (gOriginalCursorSaved) {
    SetConsoleCursorInfo(gOriginal, &gOriginalCursor);
    SetConsoleCursorPosition(gOriginal, gOriginalPosition);
  }
}

BOOL WINAPI onControl(DWORD event) {
  if (event == CTRL_C_EVENT) {
    InterlockedExchange(&gBreak, 1);
    if (gBreakEvent != nullptr) SetEvent(gBreakEvent);
    return TRUE;
  }
  restoreOriginal();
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

// No handle at all (a process started without one) is a closed stream.
Stream streamOfHandle(HANDLE h) {
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return Stream::Closed;
  return streamOf(isConsole(h), GetFileType(h) == FILE_TYPE_PIPE);
}

class ConsoleDevice final : public ScreenDevice {
 public:
  explicit ConsoleDevice(const Wiring& wiring);
  ~ConsoleDevice() override { giveBack(false); }
  ConsoleDevice(const ConsoleDevice&) = delete;
  ConsoleDevice& operator=(const ConsoleDevice&) = delete;

  bool draws() const override { return drawing_; }
  bool showsStderr() const override { return errIsConsole_; }
  int columns() const override { return columns_; }
  int rows() const override { return rows_; }
  int showFrame(const Screen& frame, bool bell) override;
  int showNotice(const std::array<std::string, 3>& lines, bool bell) override;
  int ringBell() override {
    MessageBeep(0xFFFFFFFF);
    return 0;
  }
  Key readKey(const Screen& frame, DeviceOwner& owner) override;
  BlockRead readBlock(char* buffer, std::size_t room, const Screen& frame,
                      DeviceOwner& owner) override;
  void discardTyped() override { FlushConsoleInputBuffer(in_); }
  void waitFor(int ms) override { Sleep(static_cast<DWORD>(ms)); }
  int writeOut(std::string_view bytes) override;
  int giveBack(bool keysFromFile) override;
  int leaveInSight(const Screen& last) override;

 private:
  // Whether the window's size changed.
  bool measure();

  HANDLE in_;
  bool inIsPipe_;
  HANDLE buffer_ = INVALID_HANDLE_VALUE;
  HANDLE ownConsole_ = INVALID_HANDLE_VALUE;  // CONOUT$: the buffer active before
  bool drawing_ = false;
  CHAR_INFO shown_[kRows * kColumns] = {};
  bool known_ = false;
  bool cursorKnown_ = false;
  CONSOLE_CURSOR_INFO cursor_{};
  int columns_ = kColumns;
  int rows_ = kRows;
  bool givenBack_ = false;
  bool noColor_ = false;
  bool errIsConsole_ = isConsole(GetStdHandle(STD_ERROR_HANDLE));
  WORD plainAttributes_ = 7;  // the console's own colours: light grey on black, unless told
};

ConsoleDevice::ConsoleDevice(const Wiring& wiring)
    : in_(GetStdHandle(STD_INPUT_HANDLE)), inIsPipe_(streamOfHandle(in_) == Stream::Pipe) {
  // Ctrl+C as a break, where the console raises it as a signal (keys from
  // a pipe or a file, Wine's console), whether or not the form is drawn.
  gBreakEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetConsoleCtrlHandler(onControl, TRUE);
  // The buffer active now, to be made active again at the end: CONOUT$,
  // opened before the form's buffer is made, names that buffer itself,
  // where a console's standard output may name whichever buffer is active
  // (as Wine's does) and so would name the form's at the end.
  if (wiring.draw == Wiring::Draw::None) return;
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ownConsole_ = console;
  if (!isConsole(console)) return;
  gOriginal = console;
  CONSOLE_SCREEN_BUFFER_INFO original{};
  gOriginalCursorSaved = GetConsoleCursorInfo(console, &gOriginalCursor) != 0 &&
                         GetConsoleScreenBufferInfo(console, &original) != 0;
  gOriginalPosition = original.dwCursorPosition;
  if (gOriginalCursorSaved) plainAttributes_ = original.wAttributes;
  // NO_COLOR, as on a terminal: the form in the console's own colours,
  // those of the text around it.
  const char* noColor = std::getenv("NO_COLOR");
  noColor_ = noColor != nullptr && *noColor != '\0';
  buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer_ == INVALID_HANDLE_VALUE) return;
  drawing_ = true;
  if (wiring.keysFromTerminal) {
    gInput = in_;
    gInputModeSaved = GetConsoleMode(in_, &gInputMode) != 0;
    // Keys as events, Ctrl+C among them; window size changes told.
    SetConsoleMode(in_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  }
  SetConsoleActiveScreenBuffer(buffer_);
  measure();
}

// The window's size, and the buffer at least as large as the form. The
// buffer is resized only where its size changes: every resize is itself a
// WINDOW_BUFFER_SIZE_EVENT, and answering each one with another would
// never end.
bool ConsoleDevice::measure() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(buffer_, &info) == 0) return false;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const COORD size{static_cast<SHORT>(columns < kColumns ? kColumns : columns),
                   static_cast<SHORT>(rows < kRows ? kRows : rows)};
  if (size.X != info.dwSize.X || size.Y != info.dwSize.Y) {
    SetConsoleScreenBufferSize(buffer_, size);
  }
  const bool changed = columns != columns_ || rows != rows_;
  if (changed) known_ = false;  // drawn whole again
  columns_ = columns;
  rows_ = rows;
  return changed;
}

int ConsoleDevice::showNotice(const std::array<std::string, 3>& lines, bool bell) {
  if (bell) ringBell();
  known_ = false;
  DWORD written = 0;
  const COORD origin{0, 0};
  FillConsoleOutputCharacterW(buffer_, L' ', kColumns * kRows, origin, &written);
  FillConsoleOutputAttribute(buffer_, plainAttributes_, kColumns * kRows, origin, &written);
  for (short r = 0; r < 3; ++r) {
    const std::wstring w(lines[r].begin(), lines[r].end());
    WriteConsoleOutputCharacterW(buffer_, w.c_str(), static_cast<DWORD>(w.size()), COORD{0, r},
                                 &written);
  }
  return 0;
}

int ConsoleDevice::showFrame(const Screen& frame, bool bell) {
  if (bell) ringBell();
  CHAR_INFO next[kRows * kColumns];
  int top = kRows, bottom = -1, left = kColumns, right = -1;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = frame.at(r + 1, c + 1);
      CHAR_INFO& ci = next[r * kColumns + c];
      ci.Char.UnicodeChar = static_cast<WCHAR>(cp437ToUnicode(cell.ch));
      ci.Attributes =
          noColor_ ? plainAttributes_ : static_cast<WORD>((cell.fg & 15) | ((cell.bg & 15) << 4));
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
  return 0;
}

// How often the window is measured again while the wait has nothing else.
constexpr DWORD kLookMs = 250;

Key ConsoleDevice::readKey(const Screen& frame, DeviceOwner& owner) {
  for (;;) {
    if (InterlockedExchange(&gBreak, 0) != 0) return Key{KeyKind::Break, 0};
    owner.draw(frame);
    // Keys, or a break the control handler was told of. The window is
    // measured at every wake-up and every kLookMs: a console host may
    // resize it with no event (a window resized with its buffer kept, or
    // grown back to the buffer's own size, raises none).
    if (gBreakEvent != nullptr) {
      HANDLE waits[2] = {in_, gBreakEvent};
      const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, kLookMs);
      if (measure()) owner.redrawWhole(frame);
      if (woke == WAIT_TIMEOUT || woke == WAIT_OBJECT_0 + 1) continue;
    }
    INPUT_RECORD record{};
    DWORD count = 0;
    if (ReadConsoleInputW(in_, &record, 1, &count) == 0 || count == 0) {
      return Key{KeyKind::EndOfInput, 0};
    }
    // Any event may come after a change of the window's size.
    if (measure()) owner.redrawWhole(frame);
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) continue;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
    if (k.wVirtualKeyCode == VK_SHIFT || k.wVirtualKeyCode == VK_CONTROL ||
        k.wVirtualKeyCode == VK_MENU || k.wVirtualKeyCode == VK_CAPITAL) {
      continue;
    }
    return keyOf(k.wVirtualKeyCode, k.uChar.UnicodeChar);
  }
}

BlockRead ConsoleDevice::readBlock(char* buffer, std::size_t room, const Screen& frame,
                                   DeviceOwner& owner) {
  if (InterlockedExchange(&gBreak, 0) != 0) return {BlockRead::Outcome::Break, 0};
  if (inIsPipe_) {
    // A pipe's writer may keep it open and write nothing: the wait is the
    // break's too.
    DWORD n = 0;
    PipeRead read = readPipe(in_, buffer, room, n, gBreakEvent, false);
    if (read == PipeRead::Empty) owner.draw(frame);
    while (read == PipeRead::Empty || read == PipeRead::Break) {
      if (read == PipeRead::Break && InterlockedExchange(&gBreak, 0) != 0) {
        return {BlockRead::Outcome::Break, 0};
      }
      read = readPipe(in_, buffer, room, n, gBreakEvent, true);
    }
    if (read == PipeRead::Ended) return {BlockRead::Outcome::Ended, 0};
    return {BlockRead::Outcome::Bytes, n};
  }
  owner.draw(frame);
  DWORD n = 0;
  if (ReadFile(in_, buffer, static_cast<DWORD>(room), &n, nullptr) == 0) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
      return {BlockRead::Outcome::Ended, 0};
    return {BlockRead::Outcome::Failed,
            static_cast<std::size_t>(error == ERROR_INVALID_HANDLE ? EBADF : EIO)};
  }
  if (n == 0) return {BlockRead::Outcome::Ended, 0};
  return {BlockRead::Outcome::Bytes, n};
}

int ConsoleDevice::writeOut(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    return errno != 0 ? errno : EIO;
  }
  return 0;
}

int ConsoleDevice::giveBack(bool /*keysFromFile*/) {
  if (givenBack_) return 0;
  givenBack_ = true;
  if (gInputModeSaved) SetConsoleMode(in_, gInputMode);
  gInputModeSaved = false;
  if (buffer_ != INVALID_HANDLE_VALUE) {
    restoreOriginal();
    CloseHandle(buffer_);
    buffer_ = INVALID_HANDLE_VALUE;
  }
  if (ownConsole_ != INVALID_HANDLE_VALUE) CloseHandle(ownConsole_);
  ownConsole_ = INVALID_HANDLE_VALUE;
  gOriginal = INVALID_HANDLE_VALUE;
  gOriginalCursorSaved = false;
  SetConsoleCtrlHandler(onControl, FALSE);
  if (gBreakEvent != nullptr) CloseHandle(gBreakEvent);
  gBreakEvent = nullptr;
  return 0;
}
// The last screen as text in the console's own buffer, from where the
// cursor stood when the program started (below its command line), in the
// console's own colours: the rows down to the last that holds anything,
// each without its trailing blanks. The console scrolls as it would for
// any program's output.
int ConsoleDevice::leaveInSight(const Screen& last) {
  if (!drawing_) return 0;
  int lastRow = 0;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (last.at(r, c).ch != ' ') lastRow = r;
    }
  }
  std::wstring text;
  for (int r = 1; r <= lastRow; ++r) {
    int end = kColumns;
    while (end > 0 && last.at(r, end).ch == ' ') --end;
    for (int c = 1; c <= end; ++c) text += static_cast<wchar_t>(cp437ToUnicode(last.at(r, c).ch));
    // A full row has moved the cursor to the next one already.
    if (end < kColumns) text += L"\r\n";
  }
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (!isConsole(console)) return 0;
  DWORD written = 0;
  const BOOL ok =
      WriteConsoleW(console, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(console);
  return ok != 0 ? 0 : EIO;
}

}  // namespace

// Lines to a file or a pipe are UTF-8, as the program's other text is; a
// console shows UTF-8 as itself only where its code page is UTF-8's, and
// whatever other code page it shows, only ASCII is sure to be shown as
// itself.
Charset stderrCharset() {
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) == 0) return Charset::Utf8;
  return GetConsoleOutputCP() == CP_UTF8 ? Charset::Utf8 : Charset::Ascii;
}

// Every stream as bytes: LF ends a line on stdout and stderr alike, as on
// Unix (the C library's text mode would add CRs).
void prepareStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
}

// The facts of stdin and stdout put to the wiring plan; Windows has no
// TERM, so no terminal is dumb.
std::unique_ptr<RunHost> hostForThisProcess(bool plainAsked, bool results) {
  const Stream in = streamOfHandle(GetStdHandle(STD_INPUT_HANDLE));
  const Stream out = streamOfHandle(GetStdHandle(STD_OUTPUT_HANDLE));
  const Wiring wiring = planWiring(in, out, false, plainAsked, results);
  if (wiring.host == Wiring::Host::Plain) {
    return makeWindowsPlainHost(in == Stream::Terminal, wiring.inClosed);
  }
  return std::make_unique<ScreenHost>(std::make_unique<ConsoleDevice>(wiring), wiring, results);
}

}  // namespace legwise
