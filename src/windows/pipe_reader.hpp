// Reads of a pipe that a break can end. ReadFile on an anonymous pipe
// blocks until the writer writes or goes, and nothing else can wake it
// (such a pipe takes no overlapped reads); so a read that has to wait runs
// on a thread of its own, and the caller waits for that thread and the
// break's event together. One pipe a process: standard input.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace legwise {

enum class PipeRead : std::uint8_t {
  Bytes,  // `count` bytes are in the buffer
  Ended,  // the writer has gone (or the read failed)
  Break,  // the break's event was set first
  Empty,  // nothing was there at once (only where the call may not wait)
};

// Up to `room` bytes of `pipe` into `buffer`, their count in `count`.
// `wait`: else only what is there at once. `breakEvent` (where not null)
// ends the wait; the read it leaves pending belongs to the next call.
PipeRead readPipe(HANDLE pipe, char* buffer, std::size_t room, DWORD& count, HANDLE breakEvent,
                  bool wait);

}  // namespace legwise
