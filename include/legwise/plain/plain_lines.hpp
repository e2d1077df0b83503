// The plain line host's logic, for every platform: no terminal mode is
// changed; the answer is typed with the terminal's (or console's) own line
// editing and echo, and then handed to the console's line editor as keys,
// so every refusal and re-ask is the full-screen form's. Before every line
// is read, the transcript of what the form gained and asks is written. The
// platform reads the bytes and writes the lines.
#pragma once

#include <string>
#include <string_view>

#include "legwise/console/run.hpp"
#include "legwise/plain/transcript.hpp"
#include "legwise/vt/key_decoder.hpp"

namespace legwise {

class PlainLines : public RunHost {
 public:
  // `echoes`: the terminal shows the line as it is typed; else (keys from
  // a file or pipe) the line is written after its question, as a terminal
  // would have shown it.
  PlainLines(Charset charset, bool echoes)
      : transcript_(charset), decoder_(charset), charset_(charset), echoes_(echoes) {}

  Key readKey(const Screen& frame) override;
  // A break throws away the rest of what was typed.
  void discardTypeAhead() override { decoder_.clear(); }
  bool transcribes() const override { return true; }
  void reading(const Field& field, const Screen& screen) override {
    transcript_.reading(field, screen);
  }
  void note(std::string_view words) override { transcript_.note(words); }
  void clearing(const Screen& screen) override { send(transcript_.clearing(screen)); }
  // No "Hit any key to return to system": a break ends at once.
  bool redirected() const override { return true; }
  // The results come after the transcript.
  void text(std::string_view bytes) override { stream_ += bytes; }
  // The last of the transcript, then the text stream.
  int finish(const Screen& last, int status) override;

 protected:
  enum class Input : std::uint8_t { Bytes, Break, Ended };
  // Waits for input: bytes appended to `bytes`, a break, or the end.
  virtual Input readInput(std::string& bytes) = 0;
  // Writes all the bytes; the errno of a failure, 0 for none.
  virtual int write(std::string_view bytes) = 0;

 private:
  void send(std::string_view bytes);
  // Waits until a key is decoded or a break comes; false at the input's end.
  bool fill();
  // Whether the start of the input is told (a UTF-8 byte order mark taken
  // out of `bytes`); UTF-16 ends the run.
  bool takeStart(std::string& bytes, bool ended);

  PlainTranscript transcript_;
  KeyDecoder decoder_;
  Charset charset_;
  bool echoes_;
  std::string echo_;       // the line typed so far, where nothing echoes it
  std::string stream_;     // the text stream, written at the end
  bool lineStart_ = true;  // the next key read is the first of a line
  bool outputAtLineStart_ = true;
  bool inputEnded_ = false;
  bool breakPending_ = false;  // Ctrl+C came: the next key is the break
  bool started_ = false;       // the input's start has been looked at
  std::string start_;          // its first bytes, until they tell
  int writeError_ = 0;
};

}  // namespace legwise
