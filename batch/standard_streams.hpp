// Standard input, output and error as plain file descriptors, so that every
// read and write is checked and a failure carries the system's reason.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::batch {

// The three streams a run reads from and writes to: the process's own (0, 1,
// 2), or files that a test opened in their place.
struct StandardStreams {
  int input = 0;
  int output = 1;
  int error = 2;
};

// Makes the process's standard streams safe to use. On POSIX systems a
// standard stream that the caller closed is opened on /dev/null the wrong
// way round: reading it or writing it then fails with "Bad file descriptor",
// as it would have, and no file that the program opens later can take its
// place and receive the report. On Windows the three are put in binary mode,
// so that bytes pass unchanged.
void guardStandardStreams() noexcept;

// How the bytes written are to be read when a Windows console shows them.
enum class TextEncoding { utf8, cp932 };

// Writes all of data to fd, going on after partial writes and interrupts.
// Throws EInOutError with the system's reason when a write fails. On Windows
// a console gets the text as characters, decoded from encoding, so that
// Japanese shows whatever the console's code page.
void writeAll(int fd, std::string_view data, TextEncoding encoding = TextEncoding::utf8);

// Reads up to size bytes from fd into buffer; 0 at the end of input. Throws
// EInOutError with the system's reason when reading fails. On Windows a
// console gives what was typed as UTF-8, and Ctrl+Z at the start of a read
// ends the input.
std::size_t readSome(int fd, char* buffer, std::size_t size);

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
