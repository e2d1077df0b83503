// The terminal's modes; see the header.
#include "modes.hpp"

#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "system_calls.hpp"

namespace legwise::modes {

namespace {

// Read by the signal handlers.
int gModesFd = -1;
bool gSaved = false;
struct termios gSavedModes {};
int gDrawFd = -1;
// Made before any handler can need them.
char gRestore[512];
std::size_t gRestoreLength = 0;

// How long a dying program waits for a terminal that takes no output: long
// enough for a slow link to take the few restore bytes, short enough that
// the death is prompt.
constexpr int kDyingWaitMs = 250;

}  // namespace

bool save(int fd) {
  if (!sys::getModes(fd, gSavedModes)) return false;
  gModesFd = fd;
  gSaved = true;
  return true;
}

SignalChars signalChars() {
  SignalChars chars;
  if (!gSaved) return chars;
  const auto given = [](cc_t c) { return c == _POSIX_VDISABLE ? std::uint8_t{0} : c; };
  chars.interrupt = given(gSavedModes.c_cc[VINTR]);
  chars.quit = given(gSavedModes.c_cc[VQUIT]);
  chars.suspend = given(gSavedModes.c_cc[VSUSP]);
  return chars;
}

void enterRaw(bool signalCharsAsKeys) {
  if (!gSaved) return;
  struct termios raw = gSavedModes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  if (signalCharsAsKeys) raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  raw.c_lflag |= NOFLSH;  // Ctrl+C must not throw away keys and drawing
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  // Output as written: a line feed is one byte that moves down a row in
  // the same column, and CR LF is two bytes, not three.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (!sys::setModes(gModesFd, raw)) sys::report("tcsetattr");
}

void setRestore(int drawFd, std::string_view bytes, std::string_view fallback) {
  if (bytes.size() > sizeof gRestore) bytes = fallback.substr(0, sizeof gRestore);
  std::memcpy(gRestore, bytes.data(), bytes.size());
  gRestoreLength = bytes.size();
  gDrawFd = drawFd;
}

std::string_view restoreBytes() {
  return gDrawFd >= 0 ? std::string_view(gRestore, gRestoreLength) : std::string_view();
}

bool restoreModes() {
  return !gSaved || sys::setModes(gModesFd, gSavedModes);
}

void giveBackFromHandler(bool dying) {
  if (gDrawFd >= 0 && gRestoreLength > 0) {
    if (dying) {
      const int flags = sys::setNonBlocking(gDrawFd, true);
      sys::writeAll(gDrawFd, gRestore, gRestoreLength, kDyingWaitMs);
      sys::setFileFlags(gDrawFd, flags);
    } else {
      sys::writeAll(gDrawFd, gRestore, gRestoreLength);
    }
  }
  if (gSaved) sys::setModes(gModesFd, gSavedModes, !dying);
}

bool suspendDiscardsInput() {
  return gSaved && (gSavedModes.c_lflag & NOFLSH) == 0;
}

void flushTyped() {
  if (gSaved) sys::flushInput(gModesFd);
}

void forget() {
  gDrawFd = -1;
  gSaved = false;
}

}  // namespace legwise::modes
