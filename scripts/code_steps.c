/* code_steps: runs a program one instruction at a time (ptrace) and prints
 * the offset from the program's load address of every instruction it
 * executes, each once, in hex. Standard input is the named file, standard
 * output goes to /dev/null. Only for a static position-independent program
 * (its entry is the first instruction the child executes).
 *   usage: code_steps KEY_FILE PROGRAM [ARGUMENT...]
 */
#define _GNU_SOURCE
#include <elf.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

static unsigned long entryOf(const char* path) {
  Elf64_Ehdr header;
  FILE* f = fopen(path, "rb");
  if (f == NULL || fread(&header, sizeof header, 1, f) != 1) {
    perror(path);
    exit(2);
  }
  fclose(f);
  return header.e_entry;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: code_steps KEY_FILE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const unsigned long entry = entryOf(argv[2]);
  const pid_t pid = fork();
  if (pid < 0) {
    perror("fork");
    return 2;
  }
  if (pid == 0) {
    const int in = open(argv[1], O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
    ptrace(PTRACE_TRACEME, 0, NULL, NULL);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFSTOPPED(status)) {
    fprintf(stderr, "code_steps: %s did not start\n", argv[2]);
    return 2;
  }
  /* The first stop is at exec, the program's first instruction next. */
  enum { kLimit = 1 << 24 };
  unsigned char* seen = calloc(kLimit, 1);
  struct user_regs_struct regs;
  if (seen == NULL || ptrace(PTRACE_GETREGS, pid, NULL, &regs) < 0) {
    perror("code_steps");
    return 2;
  }
  const unsigned long base = regs.rip - entry;
  for (;;) {
    const unsigned long offset = regs.rip - base;
    if (offset < kLimit && !seen[offset]) {
      seen[offset] = 1;
      printf("%lx\n", offset);
    }
    if (ptrace(PTRACE_SINGLESTEP, pid, NULL, NULL) < 0) break;
    if (waitpid(pid, &status, 0) < 0 || WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (ptrace(PTRACE_GETREGS, pid, NULL, &regs) < 0) break;
  }
  return 0;
}
