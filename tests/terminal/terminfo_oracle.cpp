// ncurses' own reader of compiled terminfo files, the oracle of the
// differential test: for each path read from the input, one line with what
// the program takes from the file ("bce colors hpa vpa rep upByIndex
// wrapsLate"), "refused", or "crashed" where the reader died on it (each
// file is read in a child process of its own). Booleans count as set only
// at 1, as setupterm forces any other value to false.
#define NCURSES_INTERNALS 1
#include <sys/wait.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

bool valid(const char* s) {
  return s != nullptr && s != reinterpret_cast<const char*>(-1);
}

void readOne(const std::string& path) {
  TERMTYPE2 entry{};
  if (_nc_read_file_entry(path.c_str(), &entry) != 1) {
    std::puts("refused");
    return;
  }
  const auto flag = [&](int i) { return entry.Booleans[i] == 1 ? 1 : 0; };
  const auto present = [&](int i) { return valid(entry.Strings[i]) ? 1 : 0; };
  const char* up = entry.Strings[19];
  std::printf("%d %d %d %d %d %d %d\n", flag(28), entry.Numbers[13], present(8), present(127),
              present(121), valid(up) && std::strcmp(up, "\x1bM") == 0 ? 1 : 0,
              flag(1) && flag(4) ? 1 : 0);
}

}  // namespace

int main() {
  for (std::string path; std::getline(std::cin, path);) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      readOne(path);
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) std::puts("crashed");
  }
  return 0;
}
