// The Windows console's code pages, input and output, as one line: the
// console tests compare them before and after a run of the program.
#include <windows.h>

#include <cstdio>

int main() {
  std::printf("code pages %u %u\n", GetConsoleCP(), GetConsoleOutputCP());
  return 0;
}
