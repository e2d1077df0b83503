// Terminal benchmarks on a pseudo-terminal, 80x25: bytes sent per typed
// character and for a whole cycle, time to the first frame, key-to-echo
// latency against a plain cat echo measured in the same run, and CPU used
// while idle at a prompt.
//   usage: pty_bench PROGRAM
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/duration.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/zones.hpp"
#include "support/headless.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int fd = -1;
};

Child spawn(const std::vector<std::string>& argv, const char* term = "xterm-256color") {
  struct winsize ws {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  Child c;
  c.pid = forkpty(&c.fd, nullptr, nullptr, &ws);
  if (c.pid == 0) {
    setenv("TERM", term, 1);
    setenv("LANG", "C.UTF-8", 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return c;
}

// Reads what is there within timeoutMs; returns the bytes.
std::string drain(int fd, int timeoutMs) {
  std::string out;
  char buf[65536];
  struct pollfd p {
    fd, POLLIN, 0
  };
  while (poll(&p, 1, timeoutMs) > 0) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

// Reads until the text has arrived; returns all bytes read.
std::string readUntil(int fd, const std::string& text, int timeoutMs = 5000) {
  std::string out;
  char buf[65536];
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  struct pollfd p {
    fd, POLLIN, 0
  };
  while (out.find(text) == std::string::npos && Clock::now() < deadline) {
    if (poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

void send(int fd, const std::string& s) {
  [[maybe_unused]] const ssize_t n = write(fd, s.data(), s.size());
}

// Median time from a key to its echo, in microseconds.
double echoLatency(int fd, int count) {
  std::vector<double> us;
  for (int i = 0; i < count; ++i) {
    const auto t0 = Clock::now();
    send(fd, "1");
    char buf[256];
    struct pollfd p {
      fd, POLLIN, 0
    };
    if (poll(&p, 1, 2000) > 0 && read(fd, buf, sizeof buf) > 0) {
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    drain(fd, 2);
    if (i % 50 == 49) {
      send(fd, "\x1b");  // Esc: an empty line again, so the line never fills
      drain(fd, 80);
    }
  }
  std::sort(us.begin(), us.end());
  return us.empty() ? -1 : us[us.size() / 2];
}

long cpuTicks(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::istringstream in(s.substr(s.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

void stop(Child& c) {
  kill(c.pid, SIGTERM);
  waitpid(c.pid, nullptr, 0);
  close(c.fd);
}

// Cells that change from frame to frame in the same cycle, run headless; the
// first frame counts all 2000 cells, or with `blankFree` only those that are
// not the cleared screen's blank (a terminal with bce erases to it).
long changedCells(const std::string& input, bool blankFree = false) {
  struct Recorder : legwise::ScriptedKeys {
    using ScriptedKeys::ScriptedKeys;
    legwise::Key readKey(const legwise::Screen& frame) override {
      frames.push_back(frame);
      return ScriptedKeys::readKey(frame);
    }
    std::vector<legwise::Screen> frames;
  } keys(legwise::typed(input));
  legwise::CycleState state;
  const auto r = legwise::runHeadless(keys, [&](legwise::Console& con) { runProgram(con, state); });
  keys.frames.push_back(r.screen);
  long cells = 0;
  const legwise::Screen* prev = nullptr;
  for (const auto& f : keys.frames) {
    const legwise::Cell blank = f.at(legwise::kRows, legwise::kColumns);
    for (int row = 1; row <= legwise::kRows; ++row) {
      for (int col = 1; col <= legwise::kColumns; ++col) {
        if (prev == nullptr) {
          if (!blankFree || !(f.at(row, col) == blank)) ++cells;
        } else if (!(prev->at(row, col) == f.at(row, col))) {
          ++cells;
        }
      }
    }
    prev = &f;
  }
  return cells;
}

long peakKiB(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// An escape sequence that never ends (ESC [ and megabytes of digits) typed
// at the hour prompt: the time until the program echoes the next key, and
// its peak memory.
void longSequence(const std::string& program, long megabytes) {
  Child c = spawn({program});
  readUntil(c.fd, "numbers ok");
  drain(c.fd, 50);
  const auto t0 = Clock::now();
  send(c.fd, "\x1b[");
  const std::string digits(65536, '7');
  for (long i = 0; i < megabytes * 16; ++i) {
    for (std::size_t done = 0; done < digits.size();) {
      const ssize_t n = write(c.fd, digits.data() + done, digits.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
    }
  }
  send(c.fd, "C5");
  readUntil(c.fd, "5");
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  std::printf("ESC [ and %ld MB of digits:      %.0f ms to the next echo, peak %ld KiB\n",
              megabytes, ms, peakKiB(c.pid));
  stop(c);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];

  // Time to the first frame, and the bytes of one whole cycle.
  double firstFrameMs = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = Clock::now();
    Child c = spawn({program});
    readUntil(c.fd, "numbers ok");
    firstFrameMs = std::min(firstFrameMs,
                            std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    stop(c);
  }

  // The road of one cycle, typed key by key, on both kinds of terminal.
  struct Road {
    std::size_t bytes, firstFrameBytes;
  };
  auto road = [&](const char* term) {
    const std::string keys = "10\r30\rp\rEST\r2\r6\r15\ra\rPST\r";
    Child c = spawn({program}, term);
    std::string bytes = readUntil(c.fd, "numbers ok");
    const std::size_t first = bytes.size();
    for (char ch : keys) {
      send(c.fd, std::string(1, ch));
      bytes += drain(c.fd, 20);
    }
    bytes += readUntil(c.fd, "Again");
    send(c.fd, "n\r");
    bytes += readUntil(c.fd, "\x1b[?25h");
    waitpid(c.pid, nullptr, 0);
    close(c.fd);
    return Road{bytes.size(), first};
  };
  const Road xterm = road("xterm-256color");
  const Road tmux = road("tmux-256color");
  const std::string cycle = "10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n";
  const long cells = changedCells(cycle);
  const long bceCells = changedCells(cycle, true);
  const long laterCells = cells - 2000;

  // Bytes per typed character, latency and idle CPU at the hour prompt.
  Child c = spawn({program});
  readUntil(c.fd, "numbers ok");
  drain(c.fd, 50);
  std::size_t typedBytes = 0;
  const int typedCount = 100;
  for (int i = 0; i < typedCount; ++i) {
    send(c.fd, std::string(1, static_cast<char>('0' + i % 10)));
    typedBytes += drain(c.fd, 15).size();
    if (i % 50 == 49) {
      send(c.fd, "\x1b");
      drain(c.fd, 80);
    }
  }
  const double programEcho = echoLatency(c.fd, 300);
  const long before = cpuTicks(c.pid);
  sleep(2);
  const long idleTicks = cpuTicks(c.pid) - before;
  stop(c);

  Child cat = spawn({"sh", "-c", "stty raw -echo; exec cat"});
  drain(cat.fd, 200);
  const double catEcho = echoLatency(cat.fd, 300);
  stop(cat);

  std::printf("time to the first frame:        %.1f ms (best of 5)\n", firstFrameMs);
  std::printf(
      "xterm-256color (bce), one cycle: %zu bytes for %ld changed cells, the blue\n"
      "  background free (%.2fx; goal 1.5x); first frame %zu bytes\n",
      xterm.bytes, bceCells, static_cast<double>(xterm.bytes) / bceCells, xterm.firstFrameBytes);
  std::printf(
      "tmux-256color (no bce), one cycle: %zu bytes for %ld changed cells and the\n"
      "  first paint's 2000 (%.2fx; goal 1.5x); then %zu bytes for %ld cells\n",
      tmux.bytes, bceCells, static_cast<double>(tmux.bytes) / (bceCells + 2000),
      tmux.bytes - tmux.firstFrameBytes, laterCells);
  std::printf("bytes per typed character:      %.2f (%d characters)\n",
              static_cast<double>(typedBytes) / typedCount, typedCount);
  std::printf("key-to-echo latency (median):   %.1f us; cat: %.1f us (%.2fx)\n", programEcho,
              catEcho, programEcho / catEcho);
  std::printf("CPU while idle for 2 s:         %ld ticks\n", idleTicks);
  longSequence(program, 1);
  longSequence(program, 8);
  return 0;
}
