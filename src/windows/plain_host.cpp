// The Windows plain line host (--plain): the plain lines on standard input
// and output, the console's own line editing and echo left as they are,
// its code pages UTF-8 for the run and given back at every end. Ctrl+C,
// which the console raises as a signal here, is a break at the wait.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "legwise/plain/plain_lines.hpp"
#include "pipe_reader.hpp"
#include "windows_hosts.hpp"

namespace legwise {

namespace {

volatile LONG gPlainBreak = 0;
HANDLE gPlainBreakEvent = nullptr;
// The console's code pages before the run, given back at its end and by
// the handler where Ctrl+Break or closing the window ends the process.
UINT gInputCodePage = 0;
UINT gOutputCodePage = 0;

void restoreCodePages() {
  if (gInputCodePage != 0) SetConsoleCP(gInputCodePage);
  if (gOutputCodePage != 0) SetConsoleOutputCP(gOutputCodePage);
}

BOOL WINAPI onPlainControl(DWORD event) {
  if (event != CTRL_C_EVENT) {
    restoreCodePages();
    return FALSE;  // the default: the process ends
  }
  InterlockedExchange(&gPlainBreak, 1);
  if (gPlainBreakEvent != nullptr) SetEvent(gPlainBreakEvent);
  return TRUE;
}

bool isConsole(HANDLE h) {
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode) != 0;
}

class WindowsPlainHost : public PlainLines {
 public:
  // The lines are UTF-8 both ways: the console's code page for what it
  // shows, and for what is typed at it, is UTF-8 for the run.
  explicit WindowsPlainHost(bool echoes, bool inClosed)
      : PlainLines(Charset::Utf8, echoes, !echoes),
        in_(GetStdHandle(STD_INPUT_HANDLE)),
        inIsPipe_(GetFileType(in_) == FILE_TYPE_PIPE),
        fromConsole_(isConsole(in_)),
        inClosed_(inClosed) {
    gPlainBreakEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    SetConsoleCtrlHandler(onPlainControl, TRUE);
    if (isConsole(in_)) {
      gInputCodePage = GetConsoleCP();
      SetConsoleCP(CP_UTF8);
    }
    if (isConsole(GetStdHandle(STD_OUTPUT_HANDLE))) {
      gOutputCodePage = GetConsoleOutputCP();
      SetConsoleOutputCP(CP_UTF8);
    }
  }
  ~WindowsPlainHost() override {
    restoreCodePages();
    gInputCodePage = 0;
    gOutputCodePage = 0;
    SetConsoleCtrlHandler(onPlainControl, FALSE);
    if (gPlainBreakEvent != nullptr) CloseHandle(gPlainBreakEvent);
    gPlainBreakEvent = nullptr;
  }
  WindowsPlainHost(const WindowsPlainHost&) = delete;
  WindowsPlainHost& operator=(const WindowsPlainHost&) = delete;

 private:
  BlockRead readInput(char* buffer, std::size_t room) override {
    if (inClosed_) return {BlockRead::Outcome::Failed, EBADF};
    if (InterlockedExchange(&gPlainBreak, 0) != 0) return {BlockRead::Outcome::Break, 0};
    const auto most = static_cast<DWORD>(room < 65536 ? room : 65536);
    DWORD n = 0;
    if (inIsPipe_) {
      // A pipe's writer may keep it open and write nothing: the wait is
      // the break's too.
      for (;;) {
        const PipeRead read = readPipe(in_, buffer, most, n, gPlainBreakEvent, true);
        if (read == PipeRead::Break) {
          if (InterlockedExchange(&gPlainBreak, 0) != 0) return {BlockRead::Outcome::Break, 0};
          continue;
        }
        if (read != PipeRead::Bytes) return {BlockRead::Outcome::Ended, 0};
        return {BlockRead::Outcome::Bytes, n};
      }
    }
    const BOOL ok = ReadFile(in_, buffer, most, &n, nullptr);
    const DWORD error = ok == 0 ? GetLastError() : 0;
    if (InterlockedExchange(&gPlainBreak, 0) != 0) return {BlockRead::Outcome::Break, 0};
    if (ok == 0 && !fromConsole_ && error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) {
      return {BlockRead::Outcome::Failed, static_cast<std::size_t>(EIO)};
    }
    if (ok == 0 || n == 0) return {BlockRead::Outcome::Ended, 0};
    // Ctrl+Z, then Enter, at the start of a line typed at the console is
    // the end of the input there, as Ctrl+D is on a terminal.
    if (fromConsole_ && buffer[0] == '\x1a') return {BlockRead::Outcome::Ended, 0};
    return {BlockRead::Outcome::Bytes, n};
  }
  int write(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
      return errno != 0 ? errno : EIO;
    }
    return 0;
  }

  HANDLE in_;
  bool inIsPipe_;
  bool fromConsole_;  // stdin is the console, which reads whole lines
  bool inClosed_;     // there is no standard input
};

}  // namespace

std::unique_ptr<RunHost> makeWindowsPlainHost(bool echoes, bool inClosed) {
  return std::make_unique<WindowsPlainHost>(echoes, inClosed);
}

}  // namespace legwise
