// The screen host's policy over its device; see the header.
#include "legwise/hosts/screen_host.hpp"

#include <cerrno>
#include <utility>

#include "legwise/screen/cp437.hpp"

namespace legwise {

std::array<std::string, 3> smallTerminalLines(int columns, int rows) {
  return {"LegWise 2 needs a terminal of at least 80x25;",
          "this one is " + std::to_string(columns) + "x" + std::to_string(rows) + ".",
          "Please make it larger."};
}

ScreenHost::ScreenHost(std::unique_ptr<ScreenDevice> device, const Wiring& wiring, bool results)
    : device_(std::move(device)),
      // Where the device could not be set up to draw, the keys are read as
      // plain lines from the input, whatever it is.
      keysFromDevice_(wiring.keysFromTerminal && device_->draws()),
      outIsDevice_(wiring.draw == Wiring::Draw::Stdout),
      lastScreenToStdout_(wiring.lastScreenToStdout),
      results_(results),
      inClosed_(wiring.inClosed) {}

// A run that never finished (an error before the wrapper) still gives the
// device back, as the device's own end does.
ScreenHost::~ScreenHost() = default;

Key ScreenHost::readKey(const Screen& frame) {
  if (!keysFromDevice_) return keyFile_.next(frame);
  for (;;) {
    const Key key = device_->readKey(frame, *this);
    // While the too-small notice stands, no one sees the answer: a key
    // typed then is refused (a key the form has no use for, silently), but
    // a break still ends the program.
    if (noticeShown_ && key.kind != KeyKind::Break && key.kind != KeyKind::EndOfInput) {
      if (key.kind != KeyKind::Ignored) bell();
      continue;
    }
    return key;
  }
}

void ScreenHost::discardTypeAhead() {
  // A file's later lines are not typed ahead.
  if (keysFromDevice_) device_->discardTyped();
}

void ScreenHost::showFor(const Screen& frame, int ms) {
  draw(frame);
  device_->waitFor(ms);
}

// The wait takes no key: what is typed meanwhile stays with the device
// for the reads that follow.
void ScreenHost::holdFrame(const Screen& frame, int ms) {
  if (!keysFromDevice_ || !device_->draws()) return;
  draw(frame);
  if (!noticeShown_) device_->waitFor(ms);
}

void ScreenHost::draw(const Screen& frame) {
  if (!device_->draws()) return;
  const bool bell = std::exchange(bellPending_, false);
  int error = 0;
  if (device_->columns() < kColumns || device_->rows() < kRows) {
    if (!noticeShown_) {
      noticeShown_ = true;
      error = device_->showNotice(smallTerminalLines(device_->columns(), device_->rows()), bell);
    } else if (bell) {
      error = device_->ringBell();
    }
  } else {
    noticeShown_ = false;
    error = device_->showFrame(frame, bell);
  }
  writeFailed(error);
}

void ScreenHost::redrawWhole(const Screen& frame) {
  noticeShown_ = false;
  draw(frame);
}

BlockRead ScreenHost::readBlock(char* buffer, std::size_t room, const Screen& frame) {
  // A closed standard input is told as such, not as keys that ended.
  if (inClosed_) return {BlockRead::Outcome::Failed, EBADF};
  return device_->readBlock(buffer, room, frame, *this);
}

void ScreenHost::send(std::string_view bytes) {
  if (!bytes.empty()) writeFailed(device_->writeOut(bytes));
}

// Lines read from a file are written in large blocks (one that comes as
// large as a block goes out as it is, not copied first); lines typed on
// the keyboard as they come, for a reader at the other end of a pipe;
// lines for the device itself wait until it is given back.
void ScreenHost::text(std::string_view bytes) {
  if (!outIsDevice_ && bytes.size() >= KeyFile::kBlock) {
    send(text_);
    text_.clear();
    return send(bytes);
  }
  text_ += bytes;
  if (outIsDevice_) return;
  if (keysFromDevice_ || text_.size() >= KeyFile::kBlock) {
    send(text_);
    text_.clear();
  }
}

// The last screen drawn without the cursor, from a copy of it: apart, so
// that a run that draws nothing keeps the copy's 8 KB off its stack.
[[gnu::noinline]] void ScreenHost::drawLast(const Screen& last) {
  Screen shown = last;
  shown.setCursorVisible(false);
  draw(shown);
}

int ScreenHost::finish(const Screen& last, int /*status*/) {
  if (finished_) return writeError_;
  finished_ = true;
  if (device_->draws() && !withheld_) drawLast(last);
  writeFailed(device_->giveBack(!keysFromDevice_));
  if (withheld_) return writeError_;
  // Nobody watched a run from a file as it went: its end stays in sight.
  if (device_->draws() && !keysFromDevice_) writeFailed(device_->leaveInSight(last));
  if (lastScreenToStdout_) send(screenText(last));
  send(text_);
  text_.clear();
  return writeError_;
}

}  // namespace legwise
