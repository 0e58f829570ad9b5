// Standard streams on POSIX systems: read and write on file descriptors.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/standard_streams.hpp"
#include "stats/errors.hpp"

namespace tavrix::batch {
namespace {

[[noreturn]] void raiseInOutError(int error) {
  throw EInOutError(std::strerror(error));
}

}  // namespace

// Under node the driver's code runs too late for this (node has already put
// /dev/null, readable and writable, on a closed stream): batch/tavrix-batch-node
// applies the same rule before node starts. Keep the two alike.
void guardStandardStreams() noexcept {
  // Input opened for writing only, output for reading only.
  const int wrongWay[] = {O_WRONLY, O_RDONLY, O_RDONLY};
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open gives the lowest free descriptor, which is this one.
    const int opened = open("/dev/null", wrongWay[fd] | O_CLOEXEC);
    if (opened != -1 && opened != fd) close(opened);
  }
}

// A terminal shows the bytes as they are: the encoding is the caller's choice.
void writeAll(int fd, std::string_view data, TextEncoding) {
  while (!data.empty()) {
    const ssize_t written = write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      raiseInOutError(errno);
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::size_t readSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) raiseInOutError(errno);
  }
}

}  // namespace tavrix::batch
