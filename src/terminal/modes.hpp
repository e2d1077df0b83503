// The terminal's modes and the bytes that give it back: saved once at the
// start, raw while the program draws (no echo, no canonical lines, no flow
// control), given back on every way out: at the end, for a stop, and from a
// fatal signal's handler. One terminal per process, so the state is the
// process's; the handlers read it, so it is set before they are installed.
#pragma once

#include <string_view>

#include "legwise/vt/key_decoder.hpp"

namespace legwise::modes {

// Saves the modes of the terminal on fd; false where it is none.
bool save(int fd);
// The terminal's own signal characters as its saved modes have them (none
// where nothing is saved).
SignalChars signalChars();
// Raw modes on the saved terminal; with signalCharsAsKeys its signal
// characters come as bytes among the keys, in their order (ISIG off).
// Failures are reported.
void enterRaw(bool signalCharsAsKeys);
// The bytes that give the drawing terminal back, written to drawFd; a
// sequence too long for the handlers' room is replaced by `fallback`.
void setRestore(int drawFd, std::string_view bytes, std::string_view fallback);
std::string_view restoreBytes();
// The saved modes put back; false (errno set) where that fails.
bool restoreModes();
// Async-signal-safe, for the handlers: the restore bytes written and the
// saved modes put back, failures untold (there is nothing left to tell
// them with). For a death (`dying`), a terminal that has stopped taking
// output is waited for a moment at most and the modes are put back at once,
// so that the process ends whatever the terminal does.
void giveBackFromHandler(bool dying);
// Keys typed but not read yet thrown away (async-signal-safe).
void flushTyped();
// Whether the terminal's own suspend key would throw away the input after
// it (NOFLSH not set in the saved modes).
bool suspendDiscardsInput();
// The end: nothing is held any more, and the handlers give nothing back.
void forget();

}  // namespace legwise::modes
