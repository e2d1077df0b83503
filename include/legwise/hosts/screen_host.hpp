// The screen host: the one policy of every host that draws the form on a
// device (a POSIX terminal, a Windows console). Where the wiring plan has
// the keys come from the device, they are its own keys; else they are a key
// file's. The frame is drawn before every wait, in one write; the notice
// stands in place of the form while the device is too small, and a key
// typed then is refused with the bell. The program's text stream goes to
// standard output: held to the end where that is the device, else in
// large blocks, or line by line for a reader of what is typed. The first
// write that fails is kept, to be told at the end.
#pragma once

#include <memory>
#include <string>

#include "legwise/console/key_file.hpp"
#include "legwise/console/run.hpp"
#include "legwise/hosts/screen_device.hpp"
#include "legwise/hosts/wiring.hpp"

namespace legwise {

class ScreenHost final : public RunHost, private DeviceOwner, private KeyBlockSource {
 public:
  // `results`: standard output takes the program's text stream instead of
  // the last screen.
  ScreenHost(std::unique_ptr<ScreenDevice> device, const Wiring& wiring, bool results);
  ~ScreenHost() override;
  ScreenHost(const ScreenHost&) = delete;
  ScreenHost& operator=(const ScreenHost&) = delete;

  Key readKey(const Screen& frame) override;
  void discardTypeAhead() override;
  void bell() override { bellPending_ = true; }
  // No one can read "Hit any key to return to system" where output or
  // input is redirected, nor while the too-small notice stands in place of
  // the screen: a break then ends at once.
  bool redirected() const override { return !(outIsDevice_ && keysFromDevice_) || noticeShown_; }
  bool keysFromFile() const override { return !keysFromDevice_; }
  void showFor(const Screen& frame, int ms) override;
  // Only where the keys are the device's own and the form is what it shows.
  void holdFrame(const Screen& frame, int ms) override;
  // Keys from a file may be taken in runs; from the device, one at a time.
  std::string_view typedAhead(std::size_t most) override {
    return keysFromDevice_ ? std::string_view() : keyFile_.typedAhead(most);
  }
  void takeTyped(std::size_t count) override { keyFile_.takeTyped(count); }
  std::string_view typedLine(std::size_t most) override {
    return keysFromDevice_ ? std::string_view() : keyFile_.typedLine(most);
  }
  KeyFile* keyFile() override { return keysFromDevice_ ? nullptr : &keyFile_; }

  // Nothing is drawn and no screen is printed: the screen need not be built.
  bool unseen() const override { return !device_->draws() && results_; }
  void text(std::string_view bytes) override;
  int finish(const Screen& last, int status) override;
  bool tellsEarlyEnd() const override { return true; }
  bool holdsStderr() const override { return device_->draws() && device_->showsStderr(); }
  void inputRefused() override { withheld_ = true; }

 private:
  void draw(const Screen& frame) override;
  void drawLast(const Screen& last);
  void redrawWhole(const Screen& frame) override;
  void writeFailed(int error) override {
    if (writeError_ == 0) writeError_ = error;
  }
  BlockRead readBlock(char* buffer, std::size_t room, const Screen& frame) override;
  void send(std::string_view bytes);

  std::unique_ptr<ScreenDevice> device_;
  bool keysFromDevice_;
  bool outIsDevice_;
  bool lastScreenToStdout_;
  bool results_;
  bool inClosed_;
  bool withheld_ = false;  // the input was refused: nothing drawn or written at the end
  KeyFile keyFile_{*this};
  bool bellPending_ = false;
  bool noticeShown_ = false;  // the too-small notice stands instead of the screen
  bool finished_ = false;
  int writeError_ = 0;  // errno of the first failed write
  std::string text_;    // the text stream, not yet written
};

}  // namespace legwise
