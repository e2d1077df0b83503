// The keys as the line editor sees them, whatever host they come from: a
// terminal's, a console's, a file's, the page's. A character key carries its
// code page 437 code.
#pragma once

#include <cstdint>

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

// The key for a character typed as Unicode: its code page 437 character, or
// Unmapped (the bell) where the code page has none.
Key characterKey(char32_t c);

}  // namespace legwise
