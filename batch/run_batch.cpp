/*
 * Takes one command line from its options to an exit status. runBatch reads the arguments, then
 * passes a StreamSurroundings to the run, which asks it for answers and hands it the report's
 * lines. Text is code page 932 on the run's side and, unless the options say otherwise, UTF-8 on
 * the streams. The report is gathered in memory and written after the run returns, so a run that
 * throws leaves standard output without a report.
 */
#include "batch/run_batch.hpp"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "batch/error_line.hpp"
#include "frontend/run_entry.hpp"
#include "locale/user_separator.hpp"
#include "stats/cp932_codec.hpp"
#include "stats/statistics_run.hpp"
#include "stats/working/working.hpp"

namespace tavrix::batch {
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
    "run ends with an error or reading or writing fails (reported on standard\n"
    "error), 2 on a usage error.\n";

struct Options {
  bool prompts = false;
  bool cp932Output = false;
};

class StreamSurroundings final : public tavrix::RunSurroundings {
 public:
  // The one reader made here serves every prompt, so each answer continues where the last one
  // stopped.
  StreamSurroundings(const Options& options, const StandardStreams& streams)
      : options_(options), streams_(streams), input_(streams.input) {}

  std::string valuePrompt(std::string_view caption, std::string_view prompt,
                          std::string_view defaultText) override {
    // Prompts go to standard error, which keeps standard output for the report alone.
    if (options_.prompts) {
      const std::string shown =
          "? [" + tavrix::cp932::toUtf8(caption) + "] " + tavrix::cp932::toUtf8(prompt) + "\n";
      writeAll(streams_.error, shown);
    }
    std::string line;
    if (!input_.readLine(line)) return std::string(defaultText);  // input ended: cancel
    // Input with CR LF line ends reads like input with LF: "12" and a CR becomes "12". An empty
    // line is returned as an empty answer, not as the default text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // ASCII reads the same in code page 932: a long number is not copied.
    if (cp932::isAscii(line)) return line;
    return tavrix::cp932::fromUtf8(line);
  }

  void appendReport(const std::vector<std::string>& lines) override {
    for (const std::string& line : lines) {
      // The lines arrive in code page 932, so this branch copies their bytes unchanged.
      if (options_.cp932Output) {
        report_ += line;
        report_ += "\r\n";
      } else {
        report_ += tavrix::cp932::toUtf8(line);
        report_ += '\n';
      }
    }
  }

  // The run appends only once it has succeeded; the report goes out whole.
  void writeReport() const {
    // The encoding named here has to match the branch appendReport took; both follow the same
    // option.
    writeAll(streams_.output, report_,
             options_.cp932Output ? TextEncoding::cp932 : TextEncoding::utf8);
  }

 private:
  Options options_;
  StandardStreams streams_;
  LineReader input_;
  std::string report_;
};

}  // namespace

int runBatch(int argc, char** argv, const StandardStreams& streams) {
  Options options;
  try {
    // Arguments act in order, and the first that ends the program wins: "--help --bad" returns 0,
    // "--bad --help" returns 2.
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      if (arg == "--prompts") {
        options.prompts = true;
      } else if (arg == "--cp932") {
        options.cp932Output = true;
      } else if (arg == "--help") {
        writeAll(streams.output, kUsage);
        return 0;
      } else if (arg == "--version") {
        const std::string version = "tavrix-batch " TAVRIX_VERSION " (" +
                                    std::string(tavrix::working::kImplementationName) +
                                    " working format)\n";
        writeAll(streams.output, version);
        return 0;
      } else {
        // A usage error is reported as well as standard error lets it be.
        try {
          // Building or writing this text can throw; the inner catch keeps the status at 2, where
          // the outer one would make it 1.
          writeAll(streams.error, "tavrix-batch: unknown argument '" + std::string(arg) + "'\n" +
                                      std::string(kUsage));
        } catch (...) {
        }
        return 2;
      }
    }

    tavrix::refreshDecimalSeparator();

    // Copies the options, so it is built only after all arguments are read.
    StreamSurroundings surroundings(options, streams);
    tavrix::frontend::runInDefaultEnvironment(surroundings);
    surroundings.writeReport();
    return 0;
  } catch (...) {
    // Also reached when the help, the version or the finished report cannot be written.
    reportError(std::current_exception(), streams.error);
    return 1;
  }
}

}  // namespace tavrix::batch
