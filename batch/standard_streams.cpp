#include "batch/standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "stats/errors.hpp"

namespace tavrix::batch {
namespace {

[[noreturn]] void raiseInOutError(int error) {
  throw EInOutError(std::strerror(error));
}

}  // namespace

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

void writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      raiseInOutError(errno);
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool LineReader::fill() {
  for (;;) {
    const ssize_t got = read(fd_, buffer_, sizeof buffer_);
    if (got > 0) {
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) return false;
    if (errno != EINTR) raiseInOutError(errno);
  }
}

bool LineReader::readLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (begin_ == end_ && !fill()) return any;
    any = true;
    const char* start = buffer_ + begin_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    if (lf) {
      line.append(start, lf);
      begin_ += static_cast<std::size_t>(lf - start) + 1;
      return true;
    }
    line.append(start, end_ - begin_);
    begin_ = end_;
  }
}

}  // namespace tavrix::batch
