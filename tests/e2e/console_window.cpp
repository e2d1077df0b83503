// Sets the window of the console's active screen buffer to COLUMNS x ROWS,
// and nothing else: the buffer keeps its size, so no size event is raised
// (a console host resizing the window on its own does the same). The
// console tests use it to resize the window under the running program.
//   usage: console_window COLUMNS ROWS
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const auto columns = static_cast<SHORT>(std::atoi(argv[1]));
  const auto rows = static_cast<SHORT>(std::atoi(argv[2]));
  const HANDLE active =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
  return SetConsoleWindowInfo(active, TRUE, &window) != 0 ? 0 : 1;
}
