// Bytes on the wire: what the program sends for a few key scripts on
// several terminal types, against ncurses' optimised refresh of the same
// screens at the same refresh points, and against the cheapest painting
// found (wire/floor.hpp).
//
// For each script and terminal type the program runs on a pty (80x25,
// TERM, LANG=C.UTF-8) and the keys are written one at a time, each once
// the program waits for a key again and its output has settled: the bytes
// read between two keys are the frame of the first. libvterm recovers the
// screen after each frame; ncurses draws the same screens on a pty of the
// same type; the floor is searched for. Every screen ncurses drew and the
// floor's own bytes are replayed and must equal the program's, cell for
// cell with the cursor; the last screen must equal the one the program
// prints with keys from a pipe; no frame may come in under the floor.
//   usage: wire_bench PROGRAM [--terms T1,T2] [--scripts S1,S2] [--frames]
// (--frames: each frame's bytes too, ours, ncurses' and the floor's)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "wire/caps.hpp"
#include "wire/floor.hpp"
#include "wire/ncurses_paint.hpp"
#include "wire/screens.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using wire::Screen;

constexpr int kStartMs = 5000;  // the longest wait for the first screen
constexpr int kKeyMs = 1000;    // ... and for a key's first byte
constexpr int kQuietMs = 4;     // no byte for this long, the program waiting: a frame's end

const std::vector<std::string> kTerms = {"xterm-256color", "tmux-256color", "screen-256color",
                                         "linux", "xterm"};

struct Script {
  const char* name;
  const char* title;
  const char* keys;  // tokens: <CR> Enter, <BS> Backspace, other text typed
};

const std::vector<Script> kScripts = {
    {"road", "one cycle",
     "10 <CR> 30 <CR> p <CR> EST <CR> 2 <CR> 6 <CR> 15 <CR> a <CR> PST <CR> n <CR>"},
    {"rejected", "a rejected end (day 1, before the start), the notice, a short cycle",
     "10 <CR> 30 <CR> p <CR> EST <CR> 1 <CR> 6 <CR> 15 <CR> a <CR> EST <CR> <CR> "
     "1 <CR> 0 <CR> a <CR> 0 <CR> 1 <CR> 2 <CR> 0 <CR> a <CR> 0 <CR> n <CR>"},
    {"zone", "a refused zone (the form afresh), then one cycle",
     "10 <CR> 30 <CR> p <CR> XYZ <CR> "
     "10 <CR> 30 <CR> p <CR> EST <CR> 2 <CR> 6 <CR> 15 <CR> a <CR> PST <CR> n <CR>"},
    {"day30", "day 30, three slips mended with Backspace",
     "9 <CR> 45 <CR> a <CR> CSX <BS> T <CR> 31 <BS> 0 <CR> 11 <CR> 5 <BS> 50 <CR> p <CR> "
     "MDT <CR> n <CR>"},
};

std::vector<std::string> keysOf(const std::string& script) {
  std::vector<std::string> keys;
  std::istringstream in(script);
  for (std::string token; in >> token;) {
    if (token == "<CR>") {
      keys.emplace_back("\r");
    } else if (token == "<BS>") {
      keys.emplace_back("\x7f");
    } else {
      for (char c : token) keys.emplace_back(1, c);
    }
  }
  return keys;
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string part; std::getline(in, part, ',');) out.push_back(part);
  return out;
}

// The environment of a run: the caller's, without what sizes or redirects
// the terminal, with this TERM and a UTF-8 locale.
std::vector<std::string> childEnvironment(const std::string& term) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "LINES" || name == "COLUMNS" || name == "NO_COLOR" || name == "TERMINFO" ||
        name == "TERMCAP" || name == "TERM" || name == "LANG" || name == "LC_ALL") {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("TERM=" + term);
  env.emplace_back("LANG=C.UTF-8");
  env.emplace_back("LC_ALL=C.UTF-8");
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Whether the process sleeps in a read or poll, waiting for a key (where
// /proc does not say which call, whether it sleeps at all).
bool waitingForKey(pid_t pid) {
  std::ifstream calls("/proc/" + std::to_string(pid) + "/syscall");
  std::string first, arg0;
  if (calls >> first >> arg0) {
    if (first == "running") return false;
    const long call = std::strtol(first.c_str(), nullptr, 10);
    if (call == SYS_read) return arg0 == "0x0";
    return call == SYS_ppoll || call == SYS_pselect6
#ifdef SYS_poll
           || call == SYS_poll
#endif
#ifdef SYS_select
           || call == SYS_select
#endif
        ;
  }
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto paren = s.rfind(')');
  return paren != std::string::npos && paren + 2 < s.size() && s[paren + 2] == 'S';
}

// One frame: the bytes until the program waits for a key and none has come
// for kQuietMs, waiting at most firstMs for the first (longer while the
// program is still busy).
std::string readFrame(int fd, pid_t pid, int firstMs, bool& eof) {
  std::string out;
  char buf[65536];
  const auto deadline = Clock::now() + std::chrono::milliseconds(firstMs + 10000);
  int timeout = firstMs;
  for (;;) {
    struct pollfd p {
      fd, POLLIN, 0
    };
    if (poll(&p, 1, timeout) > 0) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) {
        eof = true;
        return out;
      }
      out.append(buf, static_cast<std::size_t>(n));
      timeout = kQuietMs;
      continue;
    }
    if (!waitingForKey(pid) && Clock::now() < deadline) {
      timeout = kQuietMs;
      continue;
    }
    return out;
  }
}

struct Run {
  std::vector<std::string> frames;  // the first screen, one per key; the last the exit
  int status = -1;
};

bool runOnPty(const std::string& program, const std::string& term,
              const std::vector<std::string>& keys, Run& run, std::string& error) {
  std::vector<std::string> env = childEnvironment(term);
  std::vector<std::string> args{program};
  std::vector<char*> envp = pointers(env);
  std::vector<char*> argv = pointers(args);
  struct winsize ws {};
  ws.ws_row = wire::kRows;
  ws.ws_col = wire::kColumns;
  int fd = -1;
  const pid_t pid = forkpty(&fd, nullptr, nullptr, &ws);
  if (pid < 0) {
    error = "forkpty failed";
    return false;
  }
  if (pid == 0) {
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  bool eof = false;
  run.frames.push_back(readFrame(fd, pid, kStartMs, eof));
  for (std::size_t i = 0; i < keys.size() && error.empty(); ++i) {
    if (eof) {
      error =
          "the program ended after key " + std::to_string(i) + " of " + std::to_string(keys.size());
      break;
    }
    if (write(fd, keys[i].data(), keys[i].size()) != static_cast<ssize_t>(keys[i].size())) {
      error = "a key could not be written";
      break;
    }
    run.frames.push_back(readFrame(fd, pid, kKeyMs, eof));
  }
  if (error.empty() && !eof) {
    bool more = false;
    run.frames.back() += readFrame(fd, pid, 2000, more);
    if (!more) error = "the program did not end after the last key";
  }
  if (!error.empty()) kill(pid, SIGKILL);
  waitpid(pid, &run.status, 0);
  close(fd);
  return error.empty();
}

// The program's own last screen: keys from a pipe, its output a pipe.
std::vector<std::string> lastScreenFromPipe(const std::string& program,
                                            const std::vector<std::string>& keys) {
  std::string input;
  for (const std::string& k : keys) input += k == "\r" ? "\n" : k;
  std::vector<std::string> env = childEnvironment("xterm-256color");
  std::vector<std::string> args{program};
  std::vector<char*> envp = pointers(env);
  std::vector<char*> argv = pointers(args);
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  [[maybe_unused]] const ssize_t sent = write(in[1], input.data(), input.size());
  close(in[1]);
  std::string text;
  char buf[65536];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    text.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  waitpid(pid, nullptr, 0);
  std::vector<std::string> rows;
  std::istringstream lines(text);
  for (std::string line; rows.size() < wire::kRows && std::getline(lines, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  rows.resize(wire::kRows);
  return rows;
}

bool sameScreen(const Screen& want, const Screen& got, bool withVisibility) {
  return want.cells == got.cells && want.row == got.row && want.column == got.column &&
         (!withVisibility || want.cursorVisible == got.cursorVisible);
}

std::string list(const std::vector<std::size_t>& v) {
  std::string s;
  for (const std::size_t x : v) {
    if (!s.empty()) s += ',';
    s += std::to_string(x);
  }
  return s;
}

std::size_t total(const std::vector<std::string>& frames) {
  std::size_t n = 0;
  for (const std::string& f : frames) n += f.size();
  return n;
}

bool showFrames = false;

struct Figures {
  std::size_t ours = 0, oursFirst = 0, oursExit = 0;
  std::size_t ncurses = 0, ncursesFirst = 0, ncursesExit = 0;
  long cells = 0;
  std::size_t floor = 0, floorTabs = 0;
};

// One script on one terminal type; problems are added to `problems`.
bool measure(const std::string& program, const std::string& term, const wire::Caps& caps,
             const Script& script, const std::vector<std::string>& piped, Figures& f,
             std::vector<std::string>& problems) {
  const std::string where = std::string(script.name) + " " + term + ": ";
  const std::vector<std::string> keys = keysOf(script.keys);
  Run run;
  std::string error;
  if (!runOnPty(program, term, keys, run, error)) {
    problems.push_back(where + error);
    return false;
  }
  const std::vector<Screen> shown = wire::replay(run.frames);
  const wire::Normaliser norm(shown);
  std::vector<Screen> drawn;  // every screen but the exit's
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) drawn.push_back(norm(shown[i]));

  wire::Painted nc;
  if (!wire::paintWithNcurses(term, drawn, nc, error)) {
    problems.push_back(where + error);
    return false;
  }
  std::vector<std::string> ncFrames = nc.frames;
  ncFrames[0] = nc.init + ncFrames[0];
  const std::vector<Screen> ncShown = wire::replay(ncFrames);
  std::vector<std::size_t> bad;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (!sameScreen(drawn[i], norm(ncShown[i]), true)) bad.push_back(i);
  }
  if (!bad.empty()) problems.push_back(where + "ncurses' screens differ at frames " + list(bad));

  const std::vector<std::string> floor = wire::floorFrames(caps, false, drawn);
  const std::vector<std::string> floorTabs = wire::floorFrames(caps, true, drawn);
  for (const auto* fl : {&floor, &floorTabs}) {
    const std::vector<Screen> flShown = wire::replay(*fl);
    bad.clear();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (!sameScreen(drawn[i], norm(flShown[i]), false)) bad.push_back(i);
    }
    if (!bad.empty()) {
      problems.push_back(where + "the floor's bytes" + (fl == &floor ? "" : " with tabs") +
                         " do not draw the screens at frames " + list(bad));
    }
  }
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    if (run.frames[i].size() < floor[i].size()) {
      problems.push_back(where + "our frame " + std::to_string(i) + " takes " +
                         std::to_string(run.frames[i].size()) + " bytes, under the floor's " +
                         std::to_string(floor[i].size()));
    }
    if (nc.frames[i].size() < floor[i].size()) {
      problems.push_back(where + "ncurses' frame " + std::to_string(i) + " takes " +
                         std::to_string(nc.frames[i].size()) + " bytes, under the floor's " +
                         std::to_string(floor[i].size()));
    }
  }
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
    problems.push_back(where + "exit status " + std::to_string(run.status));
  }
  if (wire::screenText(drawn.back().cells) != piped) {
    problems.push_back(where +
                       "the last screen differs from the one printed with keys from a pipe");
  }

  // Changed cells: the first screen's all, or where the terminal erases
  // with the background, those that are not its commonest blank.
  bool haveBlank = false;
  const wire::Cell common = wire::commonestBlank(drawn[0].cells, &haveBlank);
  for (const wire::Cell& c : drawn[0].cells) f.cells += caps.bce && haveBlank ? !(c == common) : 1;
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    for (int k = 0; k < wire::kCells; ++k) {
      const auto x = static_cast<std::size_t>(k);
      f.cells += drawn[i - 1].cells[x] == drawn[i].cells[x] ? 0 : 1;
    }
  }
  if (showFrames) {
    std::printf("  %s per frame: ours, ncurses, floor\n", term.c_str());
    for (std::size_t i = 0; i < run.frames.size(); ++i) {
      const std::string key = i == 0                  ? "start"
                              : keys[i - 1] == "\r"   ? "Enter"
                              : keys[i - 1] == "\x7f" ? "BS"
                                                      : keys[i - 1];
      if (i < drawn.size()) {
        std::printf("  %2zu %-5s %5zu %5zu %5zu\n", i, key.c_str(), run.frames[i].size(),
                    nc.frames[i].size() + (i == 0 ? nc.init.size() : 0), floor[i].size());
      } else {
        std::printf("  %2zu %-5s %5zu %5zu  exit\n", i, key.c_str(), run.frames[i].size(),
                    nc.exit.size());
      }
    }
  }
  f.ours = total(run.frames);
  f.oursFirst = run.frames.front().size();
  f.oursExit = run.frames.back().size();
  f.ncurses = nc.init.size() + total(nc.frames) + nc.exit.size();
  f.ncursesFirst = nc.init.size() + nc.frames.front().size();
  f.ncursesExit = nc.exit.size();
  f.floor = total(floor);
  f.floorTabs = total(floorTabs);
  return true;
}

std::string parts(std::size_t all, std::size_t first, std::size_t last) {
  return std::to_string(all) + "=" + std::to_string(first) + "+" +
         std::to_string(all - first - last) + "+" + std::to_string(last);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [--terms T1,T2] [--scripts S1,S2] [--frames]\n",
                 argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  std::vector<std::string> terms = kTerms;
  std::vector<std::string> names;
  names.reserve(kScripts.size());
  for (const Script& s : kScripts) names.emplace_back(s.name);
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) {
      showFrames = true;
    } else if (std::strcmp(argv[i], "--terms") == 0 && i + 1 < argc) {
      terms = split(argv[++i]);
    } else if (std::strcmp(argv[i], "--scripts") == 0 && i + 1 < argc) {
      names = split(argv[++i]);
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  const auto t0 = Clock::now();
  std::vector<std::pair<std::string, wire::Caps>> caps;
  for (const std::string& t : terms) {
    wire::Caps c;
    if (wire::loadCaps(t, wire::kRows, wire::kColumns, c)) {
      caps.emplace_back(t, c);
    } else {
      std::printf("no terminfo entry for %s: left out\n", t.c_str());
    }
  }
  std::printf(
      "Bytes read from the pty, 80x25: ours = first screen + keys + exit; ncurses = newterm,\n"
      "modes and first refresh + a refresh per key + endwin; cells = changed cells; floor =\n"
      "the cheapest painting found (no mode strings), +ht the same with tabs as moves.\n");
  std::vector<std::string> problems;
  double lowNc = 1e9, highNc = 0, lowFloor = 1e9, highFloor = 0;
  for (const Script& script : kScripts) {
    if (std::find(names.begin(), names.end(), script.name) == names.end()) continue;
    const std::vector<std::string> keys = keysOf(script.keys);
    const std::vector<std::string> piped = lastScreenFromPipe(program, keys);
    std::printf("\n== %s: %s (%zu keys)\n", script.name, script.title, keys.size());
    std::printf("%-16s %-17s %-18s %5s %5s %5s %7s %8s\n", "TERM", "ours", "ncurses", "cells",
                "floor", "+ht", "ours/nc", "ours/flr");
    for (const auto& [term, c] : caps) {
      Figures f;
      if (!measure(program, term, c, script, piped, f, problems)) {
        std::printf("%-16s failed\n", term.c_str());
        continue;
      }
      const double vsNc = static_cast<double>(f.ours) / static_cast<double>(f.ncurses);
      const double vsFloor = static_cast<double>(f.ours) / static_cast<double>(f.floor);
      lowNc = std::min(lowNc, vsNc);
      highNc = std::max(highNc, vsNc);
      lowFloor = std::min(lowFloor, vsFloor);
      highFloor = std::max(highFloor, vsFloor);
      std::printf("%-16s %-17s %-18s %5ld %5zu %5zu %7.2f %8.2f\n", term.c_str(),
                  parts(f.ours, f.oursFirst, f.oursExit).c_str(),
                  parts(f.ncurses, f.ncursesFirst, f.ncursesExit).c_str(), f.cells, f.floor,
                  f.floorTabs, vsNc, vsFloor);
    }
  }
  std::printf("\nours against the floor %.2f-%.2fx, against ncurses %.2f-%.2fx (%.1f s)\n",
              lowFloor, highFloor, lowNc, highNc,
              std::chrono::duration<double>(Clock::now() - t0).count());
  if (!problems.empty()) {
    std::printf("PROBLEMS:\n");
    for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
    return 1;
  }
  std::printf(
      "checks passed: ncurses' screens and the floor's replay to ours, the last screen is the\n"
      "program's own, no frame under the floor\n");
  return 0;
}
