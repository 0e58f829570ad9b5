// The batch driver's error line for each error the page's core reported,
// made by the driver's own code, so that comparing the page's errors with
// the driver's needs no second copy of the line's rules (core_compare.mjs).
//
//   error_lines < ERRORS > LINES
//
// ERRORS: for each error a line with its class name, a line with the length
// of its message in bytes, and the message in UTF-8, as the page's core
// gives it. LINES: for each error "<class>: <message as the driver shows
// it>" and LF.
#include <cstdio>
#include <iostream>
#include <string>

#include "batch/error_line.hpp"
#include "stats/cp932_codec.hpp"

int main() {
  std::string className;
  std::string length;
  while (std::getline(std::cin, className) && std::getline(std::cin, length)) {
    std::string message(std::stoul(length), '\0');
    if (!std::cin.read(message.data(), static_cast<std::streamsize>(message.size()))) {
      std::fputs("error_lines: the input ends inside a message\n", stderr);
      return 1;
    }
    std::cout << className << ": " << tavrix::batch::shownMessage(tavrix::cp932::fromUtf8(message))
              << '\n';
  }
  return std::cin.eof() ? 0 : 1;
}
