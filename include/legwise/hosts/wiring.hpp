// Which host runs the program, which descriptor it draws on, where its keys
// come from and what it prints at the end, from what standard input and
// output are. A pure plan, so that every case can be told apart in a table:
//
//   stdin      stdout     drawing       keys             at exit
//   terminal   terminal   stdout        terminal         -
//   file       terminal   stdout        file             -
//   terminal   file       /dev/tty      terminal         last screen to stdout
//   file       file       none          file             last screen to stdout
//
// A pipe is a file here, and a Windows console a terminal. TERM=dumb counts
// as no terminal: plain lines where someone types at it or reads it, else
// the last screen as always. With --plain, plain lines; with --results, the
// results stream to stdout instead of the last screen. The same plan for
// every platform: each one's host library only tells the facts.
#pragma once

#include <cstdint>

namespace legwise {

// Closed: no stream at all (a descriptor or handle the caller closed);
// planned as a file, whose reads fail.
enum class Stream : std::uint8_t { Terminal, File, Pipe, Closed };

struct Wiring {
  enum class Host : std::uint8_t { Screen, Plain } host = Host::Screen;
  enum class Draw : std::uint8_t {
    None,
    Stdout,
    Tty,  // the controlling terminal, opened for writing
  } draw = Draw::None;
  bool keysFromTerminal = false;
  bool lastScreenToStdout = false;
  bool inClosed = false;  // standard input is closed: reading it fails with EBADF
  bool operator==(const Wiring&) const = default;
};

Wiring planWiring(Stream in, Stream out, bool dumb, bool plainAsked, bool results);

// What a standard stream is, from what the platform tells of it: a terminal
// (a console on Windows), a pipe (or socket), else a file (a disk file,
// /dev/null, NUL).
inline Stream streamOf(bool terminal, bool pipe) {
  return terminal ? Stream::Terminal : pipe ? Stream::Pipe : Stream::File;
}

}  // namespace legwise
