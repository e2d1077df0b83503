// The plain line host's logic, for every platform: no terminal mode is
// changed; the answer is typed with the terminal's (or console's) own line
// editing and echo, and then handed to the console's line editor as keys,
// so every refusal and re-ask is the full-screen form's. Keys from a file
// or a pipe are read as every mode reads them (key_file.hpp), each line
// written after its question as the form took it. Before every line is
// read, the transcript of what the form gained and asks is written. The
// platform reads the bytes and writes the lines.
#pragma once

#include <string>
#include <string_view>

#include "legwise/console/key_file.hpp"
#include "legwise/console/run.hpp"
#include "legwise/plain/transcript.hpp"
#include "legwise/vt/key_decoder.hpp"

namespace legwise {

class PlainLines : public RunHost, private KeyBlockSource {
 public:
  // `echoes`: the terminal shows the line as it is typed; else the line is
  // written after its question, as a terminal would have shown it.
  // `keysFromFile`: standard input is no terminal or console.
  PlainLines(Charset charset, bool echoes, bool keysFromFile)
      : transcript_(charset),
        decoder_(charset),
        charset_(charset),
        echoes_(echoes && !keysFromFile),
        keysFromFile_(keysFromFile) {}

  Key readKey(const Screen& frame) override;
  // A break throws away the rest of what was typed.
  void discardTypeAhead() override { decoder_.clear(); }
  bool transcribes() const override { return true; }
  void reading(const Field& field, const Screen& screen) override {
    transcript_.reading(field, screen);
  }
  void note(std::string_view words) override { transcript_.note(words); }
  void entered(const Field& field, std::string_view line, const Screen& screen) override;
  void clearing(const Screen& screen) override { send(transcript_.clearing(screen)); }
  // No "Hit any key to return to system": a break ends at once.
  bool redirected() const override { return true; }
  bool keysFromFile() const override { return keysFromFile_; }
  bool tellsEarlyEnd() const override { return true; }
  // The results come after the transcript.
  void text(std::string_view bytes) override { stream_ += bytes; }
  void inputRefused() override { withheld_ = true; }
  // The last of the transcript, then the text stream.
  int finish(const Screen& last, int status) override;

 protected:
  // Waits for input: at most `room` bytes into `buffer`, a break, the end,
  // or a failed read.
  virtual BlockRead readInput(char* buffer, std::size_t room) = 0;
  // Writes all the bytes; the errno of a failure, 0 for none.
  virtual int write(std::string_view bytes) = 0;

 private:
  BlockRead readBlock(char* buffer, std::size_t room, const Screen& frame) override {
    (void)frame;
    return readInput(buffer, room);
  }
  void send(std::string_view bytes);
  void awaitStart();
  // Typed keys: waits until a key is decoded or a break comes; false at
  // the input's end.
  bool fill();
  Key typedKey();

  PlainTranscript transcript_;
  KeyDecoder decoder_;
  KeyFile keyFile_{*this};
  Charset charset_;
  bool echoes_;
  bool keysFromFile_;
  std::string echo_;       // the line typed so far, where nothing echoes it
  std::string stream_;     // the text stream, written at the end
  bool lineStart_ = true;  // the next key read is the first of a line
  bool outputAtLineStart_ = true;
  bool inputEnded_ = false;
  bool breakPending_ = false;  // Ctrl+C came: the next key is the break
  bool withheld_ = false;      // the input was refused: nothing more on stdout
  int writeError_ = 0;
};

}  // namespace legwise
