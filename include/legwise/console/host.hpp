// The console's host: the keys as the line editor sees them, and the port
// through which the console shows its frames and waits for keys. The
// terminal (keys typed or read from a file) is one host; the tests' scripts
// are another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "legwise/console/field.hpp"
#include "legwise/screen/screen.hpp"

namespace legwise {

enum class KeyKind : std::uint8_t {
  Char,  // a character, code 32 to 255 of code page 437
  Enter,
  Backspace,
  Left,
  Right,
  Home,
  End,
  Ins,
  Del,
  Esc,
  Break,       // Ctrl+C, Ctrl+Break
  EndOfInput,  // the redirected input has ended
  Suspend,     // the terminal's suspend key: the host stops the program, never the console
  Quit,        // the terminal's quit key: the host ends the program by SIGQUIT
  Ignored,     // a key the console does not use
  Unmapped,    // a character code page 437 lacks: the bell sounds
};

struct Key {
  KeyKind kind = KeyKind::Ignored;
  std::uint8_t ch = 0;
  bool operator==(const Key&) const = default;
  static Key character(std::uint8_t c) { return Key{KeyKind::Char, c}; }
};

// Where the console's frames go and its keys come from. Before every wait
// for a key the console hands over the frame to show; the host shows it
// (the terminal draws it) and then waits.
class ConsoleHost {
 public:
  virtual ~ConsoleHost() = default;
  virtual Key readKey(const Screen& frame) = 0;
  // Throws away keys typed ahead (break does this).
  virtual void discardTypeAhead() {}
  // Whether the host says what the form asks and shows (a transcript):
  // only then is it told of each read and each clear, below. Asked once.
  virtual bool transcribes() const { return false; }
  // A read of this field begins, its prompt about to be written where the
  // screen has the cursor (each time it is asked).
  virtual void reading(const Field& field, const Screen& screen) {
    (void)field;
    (void)screen;
  }
  // The line typed for the field, accepted or not, as it was entered, and
  // the screen that shows it.
  virtual void entered(const Field& field, std::string_view line, const Screen& screen) {
    (void)field;
    (void)line;
    (void)screen;
  }
  // The line being edited and the index of its cursor, before each wait for
  // one of its keys (told only to a host that transcribes).
  virtual void editing(std::string_view line, std::size_t cursor) {
    (void)line;
    (void)cursor;
  }
  // The screen is about to be cleared: what it shows now, which no wait
  // showed (a refusal the form takes away at once), is the host's last
  // chance to say.
  virtual void clearing(const Screen& screen) { (void)screen; }
  virtual void bell() {}
  // Whether standard input or output is redirected: break then ends without
  // "Hit any key to return to system".
  virtual bool redirected() const { return false; }
  // Shows the frame, then a short pause, after "Hit any key to return to system".
  virtual void pause(const Screen& frame) { (void)frame; }
  // Up to `most` plain character keys already at hand, as their bytes:
  // readKey would hand each back at once, with nothing drawn and nothing
  // waited for. The line editor takes a leading part of them in one step with
  // takeTyped. A host need not offer any.
  virtual std::string_view typedAhead(std::size_t most) {
    (void)most;
    return {};
  }
  virtual void takeTyped(std::size_t count) { (void)count; }
  // A whole line at hand: up to `most` plain character keys and the Enter
  // after them, which readKey would hand back at once, taken together; their
  // bytes stay valid until the host is next asked for keys. Returns false,
  // taking nothing, where the keys at hand are anything else. A host need not
  // offer any.
  virtual bool typedLine(std::size_t most, std::string_view& line) {
    (void)most;
    (void)line;
    return false;
  }
};

}  // namespace legwise
