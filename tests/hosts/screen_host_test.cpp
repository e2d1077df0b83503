// The screen host's policy, once for every device, against a device double
// that records what it was asked to show and hands out scripted keys: the
// too-small notice and the keys refused under it, the pause after a break,
// when a break ends at once, the text stream, the first write error.
#include "legwise/hosts/screen_host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "legwise/calculator/program.hpp"
#include "support/headless.hpp"

namespace legwise {
namespace {

// What the double was asked, in order: "frame", "frame+bell", "notice",
// "bell", "wait 300", "out <bytes>", "give back".
struct DeviceLog {
  std::vector<std::string> calls;
  std::vector<Screen> frames;
  int columns = kColumns;
  int rows = kRows;
  int frameError = 0;  // errno each frame's write fails with
  int outError = 0;
  int growAfterKeys = -1;  // the device is 80x25 once this many keys were read
  bool showsStderr = true;
  std::size_t blockSize = 0;  // the most bytes of the key file each read hands over; 0 for any
  std::string out;            // every byte written out
};

class DeviceDouble final : public ScreenDevice {
 public:
  DeviceDouble(DeviceLog& log, std::vector<Key> keys, std::string file = {}, bool draws = true)
      : log_(log), keys_(keys.begin(), keys.end()), file_(std::move(file)), draws_(draws) {}

  bool draws() const override { return draws_; }
  bool showsStderr() const override { return log_.showsStderr; }
  int columns() const override { return log_.columns; }
  int rows() const override { return log_.rows; }
  int showFrame(const Screen& frame, bool bell) override {
    log_.calls.push_back(bell ? "frame+bell" : "frame");
    log_.frames.push_back(frame);
    return log_.frameError;
  }
  int showNotice(const std::array<std::string, 3>& lines, bool bell) override {
    log_.calls.push_back(bell ? "notice+bell" : "notice");
    EXPECT_EQ(lines[1], "this one is " + std::to_string(log_.columns) + "x" +
                            std::to_string(log_.rows) + ".");
    return 0;
  }
  int ringBell() override {
    log_.calls.emplace_back("bell");
    return 0;
  }
  Key readKey(const Screen& frame, DeviceOwner& owner) override {
    owner.draw(frame);
    if (keys_.empty()) return Key{KeyKind::EndOfInput, 0};
    const Key k = keys_.front();
    keys_.pop_front();
    if (--log_.growAfterKeys == 0) log_.columns = kColumns, log_.rows = kRows;
    return k;
  }
  BlockRead readBlock(char* buffer, std::size_t room, const Screen& frame,
                      DeviceOwner& owner) override {
    owner.draw(frame);
    if (file_.empty()) return {BlockRead::Outcome::Ended, 0};
    const std::size_t most = log_.blockSize == 0 ? room : std::min(room, log_.blockSize);
    const std::size_t n = std::min(most, file_.size());
    std::memcpy(buffer, file_.data(), n);
    file_.erase(0, n);
    return {BlockRead::Outcome::Bytes, n};
  }
  void discardTyped() override { log_.calls.emplace_back("discard"); }
  void waitFor(int ms) override { log_.calls.push_back("wait " + std::to_string(ms)); }
  int writeOut(std::string_view bytes) override {
    log_.calls.push_back("out " + std::string(bytes.substr(0, 12)));
    log_.out += bytes;
    return log_.outError;
  }
  int giveBack(bool /*keysFromFile*/) override {
    log_.calls.emplace_back("give back");
    return 0;
  }
  int leaveInSight(const Screen& last) override {
    log_.calls.emplace_back("in sight");
    log_.frames.push_back(last);
    return 0;
  }

 private:
  DeviceLog& log_;
  std::deque<Key> keys_;
  std::string file_;
  bool draws_;
};

constexpr Stream T = Stream::Terminal;
constexpr Stream F = Stream::File;
const Wiring kOnDevice = planWiring(T, T, false, false, false);
const Wiring kOutputRedirected = planWiring(T, F, false, false, false);
const Wiring kKeysFromFile = planWiring(F, T, false, false, false);
const Wiring kNoDevice = planWiring(F, F, false, false, false);
const Wiring kNoDeviceResults = planWiring(F, F, false, false, true);

std::size_t count(const DeviceLog& log, const std::string& call) {
  return static_cast<std::size_t>(std::count(log.calls.begin(), log.calls.end(), call));
}

TEST(ScreenHost, TooSmallShowsTheNoticeOnceAndRefusesKeysButABreak) {
  DeviceLog log;
  log.columns = 70;
  ScreenHost host(
      std::make_unique<DeviceDouble>(
          log, std::vector<Key>{Key::character('1'), Key{KeyKind::Enter}, Key{KeyKind::Break, 0}}),
      kOnDevice, false);
  const Screen frame;
  EXPECT_EQ(host.readKey(frame).kind, KeyKind::Break);
  // Drawn once as the notice; each refused key rings alone at the next wait.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"notice", "bell", "bell"}));
  // Under the notice nobody reads "Hit any key to return to system".
  EXPECT_TRUE(host.redirected());
}

TEST(ScreenHost, TheFormIsDrawnWholeOnceLargeEnoughAgain) {
  DeviceLog log;
  log.rows = 24;
  log.growAfterKeys = 1;
  ScreenHost host(std::make_unique<DeviceDouble>(
                      log, std::vector<Key>{Key::character('1'), Key::character('2')}),
                  kOnDevice, false);
  const Screen frame;
  // '1', typed under the notice, is refused; its bell comes with the frame.
  EXPECT_EQ(host.readKey(frame), Key::character('2'));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"notice", "frame+bell"}));
  EXPECT_FALSE(host.redirected());
}

TEST(ScreenHost, ABreakWaitsForAKeyOnlyWhereBothSidesAreTheDevice) {
  struct Case {
    const char* name;
    Wiring wiring;
    bool draws;
    bool redirected;
  };
  const Case cases[] = {
      {"both on the device", kOnDevice, true, false},
      {"output to a file", kOutputRedirected, true, true},
      {"keys from a file", kKeysFromFile, true, true},
      {"no device", kNoDevice, false, true},
      {"the device could not be opened", kOnDevice, false, true},
  };
  for (const Case& c : cases) {
    DeviceLog log;
    ScreenHost host(std::make_unique<DeviceDouble>(log, std::vector<Key>{}, "", c.draws), c.wiring,
                    false);
    EXPECT_EQ(host.redirected(), c.redirected) << c.name;
  }
}

// A run from a file on a device that takes the form away when it is given
// back (a console) leaves its last screen in sight after that; a typed run
// does not. Stderr's lines wait for the end where the device draws and
// shows them.
TEST(ScreenHost, ARunFromAFileLeavesItsEndInSight) {
  struct Case {
    const char* name;
    Wiring wiring;
    bool draws;
    bool inSight;
    bool holds;
  };
  const Case cases[] = {
      {"typed on the device", kOnDevice, true, false, true},
      {"keys from a file, drawn", kKeysFromFile, true, true, true},
      {"typed, the last screen to a file", kOutputRedirected, true, false, true},
      {"nothing drawn", kNoDevice, false, false, false},
  };
  for (const Case& c : cases) {
    DeviceLog log;
    std::vector<Key> typed;
    for (const char ch : std::string_view("10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n")) {
      typed.push_back(ch == '\n' ? Key{KeyKind::Enter, 0} : Key::character(ch));
    }
    ScreenHost host(
        std::make_unique<DeviceDouble>(log, typed, "10\n30\np\nEST\n2\n6\n15\na\nPST\nn", c.draws),
        c.wiring, false);
    EXPECT_EQ(host.holdsStderr(), c.holds) << c.name;
    EXPECT_EQ(runOn(host, calculatorProgram()).status, 0) << c.name;
    const auto given = std::find(log.calls.begin(), log.calls.end(), "give back");
    ASSERT_NE(given, log.calls.end()) << c.name;
    EXPECT_EQ(count(log, "in sight"), c.inSight ? 1U : 0U) << c.name;
    if (c.inSight) {
      EXPECT_EQ(*(given + 1), "in sight") << c.name;
      EXPECT_NE(screenText(log.frames.back()).find("10 hours  45  minutes"), std::string::npos);
    }
  }
  DeviceLog log;
  log.showsStderr = false;
  ScreenHost host(std::make_unique<DeviceDouble>(log, std::vector<Key>{}), kOnDevice, false);
  EXPECT_FALSE(host.holdsStderr());
}

// A closed standard input is told as a failed read, and nothing is drawn
// or written on stdout, whatever the mode.
TEST(ScreenHost, AClosedInputIsRefusedWithNothingOnStdout) {
  for (const bool results : {false, true}) {
    for (const Stream out : {Stream::Terminal, Stream::File}) {
      const Wiring wiring = planWiring(Stream::Closed, out, false, false, results);
      EXPECT_TRUE(wiring.inClosed);
      DeviceLog log;
      ScreenHost host(std::make_unique<DeviceDouble>(log, std::vector<Key>{}, "10\n"), wiring,
                      results);
      testing::internal::CaptureStderr();
      const int status =
          runOn(host, results ? calculatorProgramWithResults() : calculatorProgram()).status;
      const std::string err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(status, 1);
      EXPECT_EQ(err, "legwise2: standard input: " + std::string(std::strerror(EBADF)) + "\n");
      EXPECT_TRUE(log.frames.empty());
      EXPECT_EQ(log.out, "");
    }
  }
}

// The whole road of a break on the device: "*Break*", the pause with the
// frame shown, the type-ahead thrown away, any key, the end.
TEST(ScreenHost, BreakShowsTheFrameThenPausesThenTakesAKey) {
  DeviceLog log;
  ScreenHost host(std::make_unique<DeviceDouble>(
                      log, std::vector<Key>{Key{KeyKind::Break, 0}, Key::character('x')}),
                  kOnDevice, false);
  const RunOutcome outcome = runOn(host, calculatorProgram());
  EXPECT_EQ(outcome.status, 0);
  const auto pause = std::find(log.calls.begin(), log.calls.end(), "wait 300");
  ASSERT_NE(pause, log.calls.end());
  ASSERT_NE(pause, log.calls.begin());
  EXPECT_EQ(*(pause - 1), "frame");
  EXPECT_EQ(*(pause + 1), "discard");
  const std::string shown = screenText(log.frames[log.frames.size() - 2]);
  EXPECT_NE(shown.find("Hit any key to return to system"), std::string::npos);
  EXPECT_EQ(log.calls.back(), "give back");
  EXPECT_FALSE(log.frames.back().cursorVisible());  // the last frame keeps no cursor
}

// A refused zone typed on the device: the frame with "Bad Input" drawn and
// held half a second, and a key typed meanwhile taken by the fresh form;
// with the keys from a file the form starts afresh with no wait.
TEST(ScreenHost, ARefusedZoneIsHeldAMomentWhereItIsTyped) {
  std::vector<Key> keys;
  for (const char c : std::string("10\n30\np\nXYZ\n7")) {
    keys.push_back(c == '\n' ? Key{KeyKind::Enter, 0}
                             : Key::character(static_cast<std::uint8_t>(c)));
  }
  keys.push_back(Key{KeyKind::Break, 0});
  keys.push_back(Key::character('x'));
  DeviceLog log;
  ScreenHost host(std::make_unique<DeviceDouble>(log, keys), kOnDevice, false);
  runOn(host, calculatorProgram());
  const auto hold = std::find(log.calls.begin(), log.calls.end(), "wait 500");
  ASSERT_NE(hold, log.calls.end());
  ASSERT_NE(hold, log.calls.begin());
  EXPECT_EQ(*(hold - 1), "frame");
  const auto held = static_cast<std::size_t>(std::count(log.calls.begin(), hold, "frame"));
  ASSERT_GE(held, 1U);
  const Screen& shown = log.frames[held - 1];
  EXPECT_EQ(shown.text(6).substr(0, 9), "Bad Input");
  // The fresh form, the 7 typed as its start hour.
  const Screen& after = log.frames[held];
  EXPECT_EQ(after.text(6).substr(0, 4), "Hour");
  EXPECT_EQ(log.frames.back().text(5).substr(0, 2), " 7");

  DeviceLog fromFile;
  ScreenHost fileHost(
      std::make_unique<DeviceDouble>(fromFile, std::vector<Key>{}, "10\n30\np\nXYZ\n"),
      kKeysFromFile, false);
  runOn(fileHost, calculatorProgram());
  EXPECT_EQ(count(fromFile, "wait 500"), 0U);
}

TEST(ScreenHost, KeysFromAFileTheLastScreenAndTheTextStream) {
  DeviceLog log;
  ScreenHost host(std::make_unique<DeviceDouble>(log, std::vector<Key>{},
                                                 "10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n", false),
                  kNoDeviceResults, true);
  EXPECT_TRUE(host.unseen());
  const RunOutcome outcome = runOn(host, calculatorProgramWithResults());
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(log.frames.empty());  // nothing to draw on
  // Given back first, then the results, which were not enough for a block.
  ASSERT_GE(log.calls.size(), 2U);
  EXPECT_EQ(log.calls[log.calls.size() - 2], "give back");
  EXPECT_EQ(log.calls.back().substr(0, 4), "out ");
}

// Each answer of the stream is held as the key file's line until the file
// reads its next block: blocks that end anywhere in a cycle (a line cut in
// two, its CR LF apart) give the stream of one block.
TEST(ScreenHost, TheTextStreamIsTheSameWhereverTheKeyFileBlocksEnd) {
  const std::string keys =
      "10\r\n30\r\np\r\nEST\r\n2\r\n6\r\n15\r\na\r\nPST\r\ny\r\n"
      "12 \n 5\n a\nxyz\n 1\n2 \n p \n0\n1\n3\n4\np\n0\nn\n";
  const auto stream = [&](std::size_t blockSize) {
    DeviceLog log;
    log.blockSize = blockSize;
    ScreenHost host(std::make_unique<DeviceDouble>(log, std::vector<Key>{}, keys, false),
                    kNoDeviceResults, true);
    runOn(host, calculatorProgramWithResults());
    return log.out;
  };
  const std::string whole = stream(0);
  EXPECT_EQ(whole.substr(whole.find('\n') + 1),
            "10 30 p EST\t6 15 a PST\t2\t645\t10\t45\t\t\tlater\n"
            "1 2 p 0\t3 4 p 0\t1\t122\t2\t2\t\t\tlater\n");
  for (std::size_t size = 1; size <= 13; ++size) EXPECT_EQ(stream(size), whole) << size;
}

// Turns that nobody sees run unseen and, where they come to anything that
// may be seen, again: against runs where every turn is seen, over random
// key files (answers refused and asked again, Backspace, Esc and other
// control bytes, CR LF and CR, lines that reach the row's end, input that
// ends anywhere), in blocks of every size, drawn on the device or the last
// screen written out: every frame, every call to the device, the bytes
// out, the last screen and the status the same.
TEST(ScreenHost, UnseenTurnsShowWhatSeenOnesShow) {
  std::mt19937 random(2026);
  const auto pick = [&](std::initializer_list<const char*> items) {
    std::uniform_int_distribution<std::size_t> at(0, items.size() - 1);
    return std::string(items.begin()[at(random)]);
  };
  const auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  const auto answer = [&](std::size_t field) {
    switch (field) {
      case 0:
      case 5:
        return chance(85) ? std::to_string(std::uniform_int_distribution<int>(1, 12)(random))
                          : pick({"13", "0", "-3", " 5", "5 ", "ten", "", "1.5", "7,8", "\"2\""});
      case 1:
      case 6:
        return chance(85)
                   ? std::to_string(std::uniform_int_distribution<int>(0, 59)(random))
                   : pick({"60", "x", "", "1e1", "99999999999999999999999999999999999999999"});
      case 2:
      case 7:
        return chance(85) ? pick({"a", "p", "A", "P"}) : pick({"x", "am", "", " p"});
      case 3:
      case 8:
        return chance(90) ? pick({"EST", "pst", "+3", "-5", "0", "+12", "HST", "cdt"})
                          : pick({"XYZ", "est ", "", "+13"});
      case 4:
        return chance(85) ? pick({"2", "3", "1"}) : pick({"9", "x", "0"});
      default:
        return chance(90) ? std::string("y") : pick({"n", "x", "N", "Y"});
    }
  };
  const auto keyFile = [&] {
    std::string keys;
    const int turns = std::uniform_int_distribution<int>(1, 80)(random);
    for (int turn = 0; turn < turns; ++turn) {
      for (std::size_t field = 0; field < 10; ++field) {
        std::string line = answer(field);
        // Past the row's end, and now and then past the bytes a turn
        // needs at hand to begin unseen.
        if (chance(3))
          line = std::string(std::uniform_int_distribution<std::size_t>(81, 700)(random), '7');
        if (chance(3)) line.insert(line.size() / 2, chance(50) ? "9\b" : "\x7f");
        if (chance(2)) line += chance(50) ? "\x1b" : "\x01";
        keys += line;
        keys += chance(90) ? "\n" : chance(50) ? "\r\n" : "\r";
      }
    }
    if (chance(60)) keys += "n\n";
    if (chance(30)) keys.resize(std::uniform_int_distribution<std::size_t>(0, keys.size())(random));
    return keys;
  };
  struct Run {
    DeviceLog log;
    RunOutcome outcome;
  };
  const auto run = [](const std::string& keys, std::size_t blockSize, const Wiring& wiring,
                      bool draws, bool unseenTurns) {
    auto result = std::make_unique<Run>();
    result->log.blockSize = blockSize;
    ScreenHost host(std::make_unique<DeviceDouble>(result->log, std::vector<Key>{}, keys, draws),
                    wiring, false);
    result->outcome = runOn(host, [unseenTurns](Console& console, const TextOut& out) {
      console.allowUnseenStretches(unseenTurns);
      calculatorProgram()(console, out);
    });
    return result;
  };
  for (int file = 0; file < 300; ++file) {
    const std::string keys = keyFile();
    const std::size_t blockSize =
        chance(30)   ? 0
        : chance(50) ? std::uniform_int_distribution<std::size_t>(1, 80)(random)
                     : std::uniform_int_distribution<std::size_t>(513, 2000)(random);
    const bool drawn = chance(50);
    const auto seen = run(keys, blockSize, drawn ? kKeysFromFile : kNoDevice, drawn, false);
    const auto unseen = run(keys, blockSize, drawn ? kKeysFromFile : kNoDevice, drawn, true);
    ASSERT_EQ(unseen->outcome.status, seen->outcome.status) << file;
    ASSERT_EQ(unseen->outcome.ended, seen->outcome.ended) << file;
    ASSERT_EQ(unseen->outcome.last, seen->outcome.last) << file << "\n"
                                                        << screenText(seen->outcome.last);
    ASSERT_EQ(unseen->log.calls, seen->log.calls) << file;
    ASSERT_EQ(unseen->log.frames, seen->log.frames) << file;
    ASSERT_EQ(unseen->log.out, seen->log.out) << file;
  }
}

TEST(ScreenHost, TheFirstWriteErrorIsKeptToTellAtTheEnd) {
  DeviceLog log;
  log.frameError = EIO;
  ScreenHost host(std::make_unique<DeviceDouble>(log, std::vector<Key>{}), kOnDevice, false);
  const Screen frame;
  EXPECT_EQ(host.readKey(frame).kind, KeyKind::EndOfInput);
  log.frameError = ENOSPC;
  EXPECT_EQ(host.finish(frame, 1), EIO);
  EXPECT_EQ(host.finish(frame, 1), EIO);  // finished once
  EXPECT_EQ(count(log, "give back"), 1U);
}

}  // namespace
}  // namespace legwise
