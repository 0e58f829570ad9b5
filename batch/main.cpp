// tavrix-batch: one statistics run without a window. The answers to the
// prompts come from standard input, one per line; the report goes to
// standard output.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include "stats/cp932_codec.hpp"
#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "stats/statistics_run.hpp"
#include "stats/working/environment.hpp"
#include "stats/working/working.hpp"

namespace {

constexpr std::string_view kUsage =
    "Usage: tavrix-batch [--prompts] [--cp932]\n"
    "Performs one statistics run: reads the lower bound and then the values,\n"
    "one per line, from standard input, and writes the report to standard output.\n"
    "\n"
    "  --prompts  write each prompt to standard error before its answer is read\n"
    "  --cp932    write the report in code page 932 with CR LF line ends\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and the working format (x87 or software) and exit\n"
    "\n"
    "Input is UTF-8; the end of input cancels the pending prompt. The decimal\n"
    "separator is the user's locale's. Exit status: 0 after a report, 1 when the\n"
    "run ends with an error (reported on standard error), 2 on a usage error.\n";

struct Options {
  bool prompts = false;
  bool cp932Output = false;
};

class StreamSurroundings final : public tavrix::RunSurroundings {
 public:
  explicit StreamSurroundings(const Options& options) : options_(options) {}

  std::string valuePrompt(std::string_view caption, std::string_view prompt,
                          std::string_view defaultText) override {
    if (options_.prompts) {
      std::string shown =
          "? [" + tavrix::cp932::toUtf8(caption) + "] " + tavrix::cp932::toUtf8(prompt) + "\n";
      std::fwrite(shown.data(), 1, shown.size(), stderr);
    }
    std::string line;
    if (!std::getline(std::cin, line)) return std::string(defaultText);  // input ended: cancel
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return tavrix::cp932::fromUtf8(line);
  }

  void appendLine(std::string_view line) override {
    std::string out = options_.cp932Output ? std::string(line) : tavrix::cp932::toUtf8(line);
    out += options_.cp932Output ? "\r\n" : "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
  }

 private:
  Options options_;
};

void reportError(std::string_view className, std::string_view message) {
  const std::string line =
      std::string(className) + ": " + tavrix::cp932::toUtf8(tavrix::withFullStop(message)) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--prompts") {
      options.prompts = true;
    } else if (arg == "--cp932") {
      options.cp932Output = true;
    } else if (arg == "--help") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      return 0;
    } else if (arg == "--version") {
      const std::string_view implementation = tavrix::working::kImplementationName;
      std::printf("tavrix-batch %s (%.*s working format)\n", TAVRIX_VERSION,
                  static_cast<int>(implementation.size()), implementation.data());
      return 0;
    } else {
      std::fprintf(stderr, "tavrix-batch: unknown argument '%s'\n", argv[i]);
      std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
      return 2;
    }
  }

  std::ios::sync_with_stdio(false);
  tavrix::working::resetEnvironment();
  tavrix::refreshDecimalSeparator();

  StreamSurroundings surroundings(options);
  try {
    tavrix::runStatistics(surroundings);
  } catch (const tavrix::Exception& error) {
    reportError(error.className(), error.message());
    return 1;
  } catch (const std::bad_alloc&) {
    const tavrix::EOutOfMemory error;
    reportError(error.className(), error.message());
    return 1;
  } catch (const std::exception& error) {
    reportError("Exception", error.what());
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
