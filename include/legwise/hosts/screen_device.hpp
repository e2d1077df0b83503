// The device port of the screen host: what a terminal or a console does
// for the host that draws the form on it, and nothing of the host's policy
// (when to draw, the too-small notice, the break's pause, the text stream,
// the first write error). A device is made for one run, set up as it is
// made, and given back once.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "legwise/console/key.hpp"
#include "legwise/console/key_file.hpp"
#include "legwise/screen/screen.hpp"

namespace legwise {

// The notice shown in place of the form while the terminal or console is
// smaller than 80x25, a line each.
std::array<std::string, 3> smallTerminalLines(int columns, int rows);

// What a device may ask of the host that owns it from inside a wait.
class DeviceOwner {
 public:
  virtual ~DeviceOwner() = default;
  // The frame before a wait that blocks: the host draws it (or the notice).
  virtual void draw(const Screen& frame) = 0;
  // The device may show anything now (resized, continued after a stop):
  // the host draws the frame whole again.
  virtual void redrawWhole(const Screen& frame) = 0;
  virtual void bell() = 0;
  // A write of the device's own (its modes, its sequences) failed with errno.
  virtual void writeFailed(int error) = 0;
};

class ScreenDevice {
 public:
  virtual ~ScreenDevice() = default;

  // Whether the device was set up to draw on (a terminal opened, a console
  // buffer made); where not, nothing is drawn and keys come from a file.
  virtual bool draws() const = 0;
  // Whether stderr is shown where the device draws (a terminal, a console):
  // lines written there while the form stands would be lost.
  virtual bool showsStderr() const { return false; }
  virtual int columns() const = 0;
  virtual int rows() const = 0;

  // Shows what changed since the last frame, the bell with it where
  // `bell`. Each returns the errno of a failed write, 0 for none.
  virtual int showFrame(const Screen& frame, bool bell) = 0;
  // The notice in place of the form; what the device showed before is
  // forgotten, so that the next frame is drawn whole.
  virtual int showNotice(const std::array<std::string, 3>& lines, bool bell) = 0;
  // The bell alone, while the notice stands.
  virtual int ringBell() = 0;

  // The next of the device's own keys (break and end of input among them);
  // before any wait that would block it asks the owner to draw the frame.
  virtual Key readKey(const Screen& frame, DeviceOwner& owner) = 0;
  // One block of a redirected input's bytes, a break able to end the wait;
  // the owner draws the frame first where the bytes are not ready at once.
  virtual BlockRead readBlock(char* buffer, std::size_t room, const Screen& frame,
                              DeviceOwner& owner) = 0;
  // Keys typed ahead on the device thrown away.
  virtual void discardTyped() = 0;
  // A wait of `ms` milliseconds, no key taken.
  virtual void waitFor(int ms) = 0;

  // Writes to standard output; the errno of a failure, 0 for none.
  virtual int writeOut(std::string_view bytes) = 0;
  // Everything the device took given back (modes, buffers, handlers), once;
  // `keysFromFile`: keys typed on the keyboard meanwhile were never meant
  // for the program, and go too. Returns the errno of a failed write of its
  // own not told yet, 0 for none.
  virtual int giveBack(bool keysFromFile) = 0;
  // After giveBack, for a run whose keys came from a file: the last screen
  // left in sight, where giving the device back took it away (a console
  // shows again the buffer it held before); a terminal keeps it already.
  // Returns the errno of a failed write, 0 for none.
  virtual int leaveInSight(const Screen& last) {
    (void)last;
    return 0;
  }
};

}  // namespace legwise
