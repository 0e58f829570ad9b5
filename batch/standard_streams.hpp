// Standard input, output and error as plain file descriptors, so that every
// read and write is checked and a failure carries the system's reason.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::batch {

// A standard stream that the caller closed is opened on /dev/null the wrong
// way round: reading it or writing it then fails with "Bad file descriptor",
// as it would have, and no file that the program opens later can take its
// place and receive the report.
void guardStandardStreams() noexcept;

// Writes all of data to fd, going on after partial writes and interrupts.
// Throws EInOutError with the system's reason when a write fails.
void writeAll(int fd, std::string_view data);

// Reads lines of any length from a file descriptor.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next line without its LF, or false at the end of input (a last line
  // without LF still counts). Throws EInOutError when reading fails and
  // std::bad_alloc when a line outgrows memory.
  bool readLine(std::string& line);

 private:
  bool fill();  // false at the end of input

  int fd_;
  char buffer_[65536];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace tavrix::batch
