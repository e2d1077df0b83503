// The console's host: the port through which the console shows its frames
// and waits for keys. The screen host (a terminal, a console), the plain
// lines, the web page and the tests' scripts are hosts.
#pragma once

#include <cstddef>
#include <string_view>

#include "legwise/console/field.hpp"
#include "legwise/console/key.hpp"
#include "legwise/screen/screen.hpp"

namespace legwise {

class KeyFile;

// Whether typedLine found no line (an empty line at hand still has its data).
inline bool noLine(std::string_view line) {
  return line.data() == nullptr;
}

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
  // Words of the program's own about the answer just refused, which the
  // screen does not show (why it is asked again), in the console's
  // character set: said before the next question (told only to a host
  // that transcribes).
  virtual void note(std::string_view words) { (void)words; }
  // The screen is about to be cleared: what it shows now, which no wait
  // showed (a refusal the form takes away at once), is the host's last
  // chance to say.
  virtual void clearing(const Screen& screen) { (void)screen; }
  virtual void bell() {}
  // Whether standard input or output is redirected: break then ends without
  // "Hit any key to return to system".
  virtual bool redirected() const { return false; }
  // Whether the keys come from a file or a pipe, a line of it for each line
  // read, rather than from someone at a keyboard.
  virtual bool keysFromFile() const { return false; }
  // Shows the frame and lets `ms` milliseconds pass with no key taken (the
  // moment after "Hit any key to return to system").
  virtual void showFor(const Screen& frame, int ms) {
    (void)frame;
    (void)ms;
  }
  // Shows the frame and holds it for `ms` milliseconds where someone types
  // the keys and sees it, keys typed meanwhile kept for the reads to come
  // (the moment "Bad Input" stands before the form starts afresh);
  // elsewhere nothing.
  virtual void holdFrame(const Screen& frame, int ms) {
    (void)frame;
    (void)ms;
  }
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
  // bytes stay valid until the host is next asked for keys. Where the keys
  // at hand are anything else it takes nothing and returns a view with no
  // data (noLine). A host need not offer any. The line comes back as the
  // value, not written through a pointer and read back at once.
  virtual std::string_view typedLine(std::size_t most) {
    (void)most;
    return {};
  }
  // The key file the keys come from, where they come from one and nothing
  // else stands between: a quiet console then takes its lines from it
  // itself, inline at each read rather than by a call through the host (see Console::readNumber).
  virtual KeyFile* keyFile() { return nullptr; }
};

}  // namespace legwise
