// The Windows plain line host (--plain): the plain lines on standard input
// and output, the console's own line editing and echo left as they are.
// Ctrl+C, which the console raises as a signal here, is a break at the wait.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "legwise/plain/plain_lines.hpp"
#include "windows_hosts.hpp"

namespace legwise {

namespace {

volatile LONG gPlainBreak = 0;

BOOL WINAPI onPlainControl(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;
  InterlockedExchange(&gPlainBreak, 1);
  return TRUE;
}

class WindowsPlainHost : public PlainLines {
 public:
  explicit WindowsPlainHost(bool echoes) : PlainLines(Charset::Utf8, echoes) {
    SetConsoleCtrlHandler(onPlainControl, TRUE);
  }
  ~WindowsPlainHost() override { SetConsoleCtrlHandler(onPlainControl, FALSE); }
  WindowsPlainHost(const WindowsPlainHost&) = delete;
  WindowsPlainHost& operator=(const WindowsPlainHost&) = delete;

 private:
  Input readInput(std::string& bytes) override {
    if (InterlockedExchange(&gPlainBreak, 0) != 0) return Input::Break;
    char buf[4096];
    DWORD n = 0;
    const BOOL ok = ReadFile(GetStdHandle(STD_INPUT_HANDLE), buf, sizeof buf, &n, nullptr);
    if (InterlockedExchange(&gPlainBreak, 0) != 0) return Input::Break;
    if (ok == 0 || n == 0) return Input::Ended;
    bytes.append(buf, n);
    return Input::Bytes;
  }
  int write(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
      return errno != 0 ? errno : EIO;
    }
    return 0;
  }
};

}  // namespace

std::unique_ptr<RunHost> makeWindowsPlainHost(bool echoes) {
  if (echoes) SetConsoleOutputCP(CP_UTF8);
  return std::make_unique<WindowsPlainHost>(echoes);
}

}  // namespace legwise
