// Runs the batch driver once for each case of a file, all in this process,
// with its standard streams redirected to files, and writes down what each
// run gave. Where starting a process costs much (a 32-bit Windows program
// under an emulator takes about a minute), tests/batch/same_output_test.py
// compares many runs with another build's output this way.
//
//   batch_case_runner CASES RESULTS
//
// CASES: a line with the number of cases, then for each case a line with
// its arguments separated by spaces, a line with the length of its input,
// and the input's bytes. RESULTS: for each case a line "<length of standard
// output> <length of standard error> <exit status>", then the two outputs.
// The files the streams go through are made in the current folder.
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "batch/run_batch.hpp"

namespace {

constexpr const char* kInput = "case-input.tmp";
constexpr const char* kOutput = "case-output.tmp";
constexpr const char* kError = "case-error.tmp";

int openForReading(const char* path) {
#ifdef _WIN32
  return _open(path, _O_RDONLY | _O_BINARY);
#else
  return open(path, O_RDONLY);
#endif
}

int openForWriting(const char* path) {
#ifdef _WIN32
  return _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
#endif
}

void closeStream(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  close(fd);
#endif
}

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Case {
  std::vector<std::string> arguments;
  std::string input;
};

bool readCases(const char* path, std::vector<Case>& cases) {
  std::ifstream in(path, std::ios::binary);
  std::size_t count = 0;
  if (!(in >> count) || in.get() != '\n') return false;
  cases.resize(count);
  for (Case& c : cases) {
    std::string line;
    if (!std::getline(in, line)) return false;
    std::istringstream words(line);
    for (std::string word; words >> word;) c.arguments.push_back(word);
    std::size_t length = 0;
    if (!(in >> length) || in.get() != '\n') return false;
    c.input.resize(length);
    if (!in.read(c.input.data(), static_cast<std::streamsize>(length))) return false;
  }
  return true;
}

// One run of the driver on the case; false when the streams' files cannot
// be made.
bool runCase(const Case& c, std::ostream& results) {
  {
    std::ofstream input(kInput, std::ios::binary | std::ios::trunc);
    input.write(c.input.data(), static_cast<std::streamsize>(c.input.size()));
    if (!input.flush()) return false;
  }
  tavrix::batch::StandardStreams streams;
  streams.input = openForReading(kInput);
  streams.output = openForWriting(kOutput);
  streams.error = openForWriting(kError);
  if (streams.input < 0 || streams.output < 0 || streams.error < 0) return false;

  std::vector<std::string> words = {"tavrix-batch"};
  words.insert(words.end(), c.arguments.begin(), c.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int status = tavrix::batch::runBatch(static_cast<int>(words.size()), argv.data(), streams);

  closeStream(streams.input);
  closeStream(streams.output);
  closeStream(streams.error);
  const std::string output = readFile(kOutput);
  const std::string error = readFile(kError);
  results << output.size() << ' ' << error.size() << ' ' << status << '\n' << output << error;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: batch_case_runner CASES RESULTS\n";
    return 2;
  }
  std::vector<Case> cases;
  if (!readCases(argv[1], cases)) {
    std::cerr << "batch_case_runner: cannot read the cases from " << argv[1] << '\n';
    return 2;
  }
  std::ofstream results(argv[2], std::ios::binary | std::ios::trunc);
  for (const Case& c : cases) {
    if (!runCase(c, results)) {
      std::cerr << "batch_case_runner: cannot make the files of the standard streams\n";
      return 2;
    }
  }
  std::remove(kInput);
  std::remove(kOutput);
  std::remove(kError);
  return results.flush() ? 0 : 2;
}
