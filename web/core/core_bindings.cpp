// The page's entry points into the core: plain C functions over texts in the
// module's memory (web/core.js wraps them). A run, over UTF-8 texts, is
// replayed from its start with the answers given so far; it either asks for
// the next one, reports, or ends with an error. The value prompt's byte
// limit and the log's append rule work on UTF-16, the page's own text.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/byte_limit.hpp"
#include "frontend/log_append.hpp"
#include "frontend/run_entry.hpp"
#include "frontend/utf16_cp932.hpp"
#include "frontend/utf16_utf8.hpp"
#include "locale/user_separator.hpp"
#include "stats/cp932_codec.hpp"
#include "stats/error_description.hpp"
#include "stats/error_texts.hpp"
#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "web/core/result_writer.hpp"

namespace {

// Thrown by the replay when the run asks for an answer it has not been given.
struct AnswerWanted {
  std::string caption;
  std::string prompt;
};

class ReplayPort final : public tavrix::frontend::RunPort {
 public:
  ReplayPort(std::vector<std::string_view> answers, std::string_view separators,
             char reportSeparator)
      : answers_(std::move(answers)), separators_(separators), reportSeparator_(reportSeparator) {}

  std::u16string prompt(std::u16string_view caption, std::u16string_view prompt,
                        std::u16string_view defaultText) override {
    // The prompt goes to the page as its label shows it ("&" marks a
    // shortcut, which the page does not underline).
    if (next_ == answers_.size())
      throw AnswerWanted{tavrix::frontend::utf8FromUtf16(caption),
                         tavrix::frontend::utf8FromUtf16(tavrix::shownPrompt(prompt))};
    // Each answer is read with the separator in force when it was confirmed.
    tavrix::setDecimalSeparator(separators_[next_]);
    const std::string_view answer = answers_[next_++];
    if (answer.empty()) return std::u16string(defaultText);  // a cancelled prompt
    return tavrix::frontend::utf16FromUtf8(answer);
  }

  void seriesComplete() override { tavrix::setDecimalSeparator(reportSeparator_); }

  // The report in UTF-8, each line ended by LF (no line holds one).
  void appendReport(const std::vector<std::u16string>& lines) override {
    for (const std::u16string& line : lines) {
      report_ += tavrix::frontend::utf8FromUtf16(line);
      report_ += '\n';
    }
  }

  const std::string& report() const { return report_; }

 private:
  std::vector<std::string_view> answers_;
  std::string_view separators_;
  char reportSeparator_;
  std::size_t next_ = 0;
  std::string report_;
};

tavrix::web::ResultWriter gResult;

std::u16string_view utf16(const char16_t* text, std::int32_t length) {
  return {text, static_cast<std::size_t>(length)};
}

}  // namespace

extern "C" {

// Replays a run. answers holds count UTF-8 texts one after another, their
// byte lengths in lengths; separators holds one character per answer. The
// result (see result_writer.hpp) stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tavrix_run(const char* answers, const std::int32_t* lengths,
                                            std::int32_t count, const char* separators,
                                            std::int32_t reportSeparator) {
  gResult.clear();
  try {
    std::vector<std::string_view> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      texts.emplace_back(answers, static_cast<std::size_t>(lengths[i]));
      answers += lengths[i];
    }
    ReplayPort port(std::move(texts), std::string_view(separators, static_cast<std::size_t>(count)),
                    static_cast<char>(reportSeparator));
    tavrix::frontend::runStatistics(port);
    gResult.field("report");
    gResult.field(port.report());
  } catch (const AnswerWanted& wanted) {
    gResult.clear();
    gResult.field("prompt");
    gResult.field(wanted.caption);
    gResult.field(wanted.prompt);
  } catch (...) {
    const tavrix::ErrorDescription description(std::current_exception());
    gResult.clear();
    gResult.field("error");
    gResult.field(description.className());
    try {
      gResult.field(tavrix::cp932::toUtf8(description.message()));
      gResult.field(tavrix::cp932::toUtf8(tavrix::withFullStop(description.message())));
    } catch (...) {
      gResult.clear();
      gResult.field("error");
      gResult.field(description.className());
      gResult.field("");
      gResult.field("");
    }
  }
  return gResult.data();
}

// Whether the error box appends a full stop to a message that ends in text
// (UTF-16, length units): the message's last character is taken in code
// page 932, as the window programs take it. The page asks this for an error
// that leaves a run outside the core.
EMSCRIPTEN_KEEPALIVE std::int32_t tavrix_takes_full_stop(const char16_t* text,
                                                         std::int32_t length) {
  try {
    return tavrix::takesFullStop(tavrix::frontend::cp932FromUtf16(utf16(text, length)));
  } catch (...) {
    return 1;  // no memory to convert it: the full stop, as most characters get
  }
}

// The decimal separator of the browser's languages, as the page reads each
// answer and writes the report with it.
EMSCRIPTEN_KEEPALIVE std::int32_t tavrix_user_decimal_separator() {
  return tavrix::userLocaleDecimalSeparator();
}

// The value prompt's byte limit on a change of its edit box from the
// accepted text to the edited one (UTF-16, lengths in units). Writes the
// box's text from now on to text, which has room for the longer of the two,
// and its length, where the caret goes and whether the change was refused
// to result[0], [1] and [2].
EMSCRIPTEN_KEEPALIVE void tavrix_limit_edit(const char16_t* accepted, std::int32_t acceptedLength,
                                            const char16_t* edited, std::int32_t editedLength,
                                            char16_t* text, std::int32_t* result) {
  const tavrix::frontend::LimitedEdit limited =
      tavrix::frontend::limitEdit(utf16(accepted, acceptedLength), utf16(edited, editedLength));
  std::copy(limited.text.begin(), limited.text.end(), text);
  result[0] = static_cast<std::int32_t>(limited.text.size());
  result[1] = static_cast<std::int32_t>(limited.caret);
  result[2] = limited.refused;
}

// The text that appending lines inserts at the end of the page's log, a
// text area, whose line break is LF. logEnd is the log's text or only its
// last character; lines holds count UTF-16 texts one after another, their
// lengths in lengths. Writes the text to inserted, which has room for the
// lines and a line break each, and returns its length.
EMSCRIPTEN_KEEPALIVE std::int32_t tavrix_append_text(const char16_t* logEnd,
                                                     std::int32_t logEndLength,
                                                     const char16_t* lines,
                                                     const std::int32_t* lengths,
                                                     std::int32_t count, char16_t* inserted) {
  std::vector<std::u16string_view> views(static_cast<std::size_t>(count));
  for (std::u16string_view& view : views) {
    view = utf16(lines, *lengths);
    lines += *lengths++;
  }
  const std::u16string text =
      tavrix::frontend::appendedLogText(utf16(logEnd, logEndLength), views, u"\n");
  std::copy(text.begin(), text.end(), inserted);
  return static_cast<std::int32_t>(text.size());
}

}  // extern "C"
