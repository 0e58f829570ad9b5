// Starts window programs one after the other, alternating between them, with
// TAVRIX_QUIT_AFTER_FIRST_PAINT set, and prints for each the median time from
// the start of the process to its first painted window and the median peak
// memory (maximum resident set size), then the ratios of the first program to
// the second:
//
//   startup_compare RUNS PROGRAM BASELINE
//
// Each program writes the monotonic clock at its first paint to standard
// output and quits; the time of the start is taken just before fork.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Sample {
  double milliseconds;
  long maxRssKiB;
};

long long nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Runs the program once; exits the benchmark if it does not report a paint
// within 30 seconds or fails.
Sample runOnce(const char* program) {
  int out[2];
  if (pipe(out) != 0) std::exit(2);
  const long long start = nowNanoseconds();
  const pid_t child = fork();
  if (child < 0) std::exit(2);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv("TAVRIX_QUIT_AFTER_FIRST_PAINT", "1", 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);

  std::string reported;
  pollfd readable{out[0], POLLIN, 0};
  char buffer[64];
  while (poll(&readable, 1, 30'000) > 0) {
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    reported.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  if (reported.empty()) kill(child, SIGKILL);

  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (reported.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s reported no first paint (status %d)\n", program, status);
    std::exit(1);
  }
  const long long painted = std::atoll(reported.c_str());
  return {static_cast<double>(painted - start) / 1e6, usage.ru_maxrss};
}

const char* baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

template <class T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: %s RUNS PROGRAM BASELINE\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const char* programs[] = {argv[2], argv[3]};

  // One start of each, not counted, so that both find the files in the cache.
  for (const char* program : programs) runOnce(program);

  std::vector<double> times[2];
  std::vector<long> memory[2];
  for (int run = 0; run < runs; ++run) {
    for (int p = 0; p < 2; ++p) {
      // Alternate which one goes first, so neither always follows the other.
      const int which = run % 2 ? 1 - p : p;
      const Sample sample = runOnce(programs[which]);
      times[which].push_back(sample.milliseconds);
      memory[which].push_back(sample.maxRssKiB);
    }
  }

  double medianTime[2];
  long medianMemory[2];
  for (int p = 0; p < 2; ++p) {
    medianTime[p] = median(times[p]);
    medianMemory[p] = median(memory[p]);
    std::printf("%-12s first paint %8.1f ms (min %.1f, max %.1f)   max RSS %7ld KiB\n",
                baseName(programs[p]), medianTime[p],
                *std::min_element(times[p].begin(), times[p].end()),
                *std::max_element(times[p].begin(), times[p].end()), medianMemory[p]);
  }
  std::printf("ratio: first paint %.3f   max RSS %.3f   (medians of %d runs)\n",
              medianTime[0] / medianTime[1],
              static_cast<double>(medianMemory[0]) / static_cast<double>(medianMemory[1]), runs);
  return 0;
}
