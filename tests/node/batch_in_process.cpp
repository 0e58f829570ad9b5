// The batch driver run many times in one node process: each case's standard
// input, output and error are files of emscripten's in-memory file system,
// put in place of descriptors 0, 1 and 2 for the one call of the driver.
// (node takes about a tenth of a second to start, so a thousand runs each in
// a process of their own would take minutes.)
#include <emscripten/emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "batch/driver.hpp"

namespace {

// Opens path on descriptor fd; false when it cannot.
bool openOn(const char* path, int flags, int fd) {
  const int opened = open(path, flags, 0644);
  if (opened < 0) return false;
  if (opened == fd) return true;
  const bool moved = dup2(opened, fd) == fd;
  close(opened);
  return moved;
}

}  // namespace

extern "C" {

// Runs the driver with the options in optionBits (1: --cp932, 2: --prompts),
// input read from /case/in, output to /case/out and /case/err. Returns the
// exit status, or -1 when the files cannot be opened.
EMSCRIPTEN_KEEPALIVE int tavrix_run_case(int optionBits) {
  if (!openOn("/case/in", O_RDONLY, STDIN_FILENO) ||
      !openOn("/case/out", O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO) ||
      !openOn("/case/err", O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO))
    return -1;
  char program[] = "tavrix-batch";
  char cp932[] = "--cp932";
  char prompts[] = "--prompts";
  std::vector<char*> argv{program};
  if (optionBits & 1) argv.push_back(cp932);
  if (optionBits & 2) argv.push_back(prompts);
  argv.push_back(nullptr);
  const int status = tavrix::batch::runDriver(static_cast<int>(argv.size()) - 1, argv.data());
  for (int fd = 0; fd < 3; ++fd) close(fd);
  return status;
}

}  // extern "C"
