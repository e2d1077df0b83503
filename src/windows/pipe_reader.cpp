// The pipe reader; see the header. The reading thread lives as long as the
// process (a read that a break left pending is never taken back), so what
// it shares with the caller is static and needs no destructor: the program
// may end, and its statics go, while the thread still waits in ReadFile.
#include "pipe_reader.hpp"

#include <cstring>

namespace legwise {

namespace {

struct Reader {
  HANDLE pipe;
  HANDLE thread;
  HANDLE wanted;  // set by the caller: read once more
  HANDLE done;    // set by the thread: the read has returned
  bool pending;   // a read was asked for and not yet taken
  bool ended;
  DWORD size;    // bytes the last read gave
  DWORD offset;  // of those, the first not yet handed out
  char data[65536];
};
Reader gReader{};

DWORD WINAPI readLoop(void* /*unused*/) {
  for (;;) {
    WaitForSingleObject(gReader.wanted, INFINITE);
    DWORD n = 0;
    const BOOL ok = ReadFile(gReader.pipe, gReader.data, sizeof gReader.data, &n, nullptr);
    gReader.size = ok != 0 ? n : 0;
    gReader.offset = 0;
    gReader.ended = ok == 0 || n == 0;
    SetEvent(gReader.done);
  }
}

bool startThread(HANDLE pipe) {
  if (gReader.thread != nullptr) return true;
  gReader.pipe = pipe;
  gReader.wanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  gReader.done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (gReader.wanted == nullptr || gReader.done == nullptr) return false;
  gReader.thread = CreateThread(nullptr, 0, readLoop, nullptr, 0, nullptr);
  return gReader.thread != nullptr;
}

PipeRead handOut(char* buffer, std::size_t room, DWORD& count) {
  if (gReader.offset >= gReader.size) return gReader.ended ? PipeRead::Ended : PipeRead::Empty;
  const DWORD left = gReader.size - gReader.offset;
  count = room < left ? static_cast<DWORD>(room) : left;
  std::memcpy(buffer, gReader.data + gReader.offset, count);
  gReader.offset += count;
  return PipeRead::Bytes;
}

// A read on the caller's own thread, of bytes the pipe holds already (or
// of its end, where the writer has gone), so that a file piped in fast
// never waits on the thread.
PipeRead readReady(HANDLE pipe, char* buffer, std::size_t room, DWORD& count) {
  DWORD available = 0;
  if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) == 0) {
    // Where the pipe cannot be asked (Wine's for a Unix pipe), the thread
    // reads it.
    if (GetLastError() != ERROR_BROKEN_PIPE) return PipeRead::Empty;
  } else if (available == 0) {
    return PipeRead::Empty;
  }
  DWORD n = 0;
  if (ReadFile(pipe, buffer, static_cast<DWORD>(room), &n, nullptr) == 0 || n == 0) {
    gReader.ended = true;
    return PipeRead::Ended;
  }
  count = n;
  return PipeRead::Bytes;
}

}  // namespace

PipeRead readPipe(HANDLE pipe, char* buffer, std::size_t room, DWORD& count, HANDLE breakEvent,
                  bool wait) {
  count = 0;
  if (!gReader.pending) {
    const PipeRead left = handOut(buffer, room, count);
    if (left != PipeRead::Empty) return left;
    const PipeRead now = readReady(pipe, buffer, room, count);
    if (now != PipeRead::Empty || !wait) return now;
    if (!startThread(pipe)) {
      // No thread: the read blocks, as it would without one.
      DWORD n = 0;
      if (ReadFile(pipe, buffer, static_cast<DWORD>(room), &n, nullptr) == 0 || n == 0) {
        return PipeRead::Ended;
      }
      count = n;
      return PipeRead::Bytes;
    }
    gReader.pending = true;
    SetEvent(gReader.wanted);
  } else if (!wait) {
    if (WaitForSingleObject(gReader.done, 0) != WAIT_OBJECT_0) return PipeRead::Empty;
    gReader.pending = false;
    return handOut(buffer, room, count);
  }
  const HANDLE waits[2] = {gReader.done, breakEvent};
  const DWORD woken = WaitForMultipleObjects(breakEvent != nullptr ? 2 : 1, waits, FALSE, INFINITE);
  if (woken == WAIT_OBJECT_0 + 1) return PipeRead::Break;
  gReader.pending = false;
  const PipeRead got = handOut(buffer, room, count);
  return got == PipeRead::Empty ? PipeRead::Ended : got;
}

}  // namespace legwise
