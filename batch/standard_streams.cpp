/*
 * Splits a descriptor's bytes into lines, refilling one fixed buffer whenever the unread range
 * from begin_ to end_ is empty.
 */
#include "batch/standard_streams.hpp"

#include <cstring>

namespace tavrix::batch {

bool LineReader::fill() {
  const std::size_t got = readSome(fd_, buffer_, sizeof buffer_);
  begin_ = 0;
  end_ = got;
  return got > 0;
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
    // No LF yet: this part must be copied out before fill() overwrites the buffer.
    line.append(start, end_ - begin_);
    begin_ = end_;
  }
}

}  // namespace tavrix::batch
