// Appending a 300-value report to a log of 100,000 lines, as the window
// program does it, against inserting the same text at the end in one plain
// edit, each with the repaint that follows; interleaved, ROUNDS times.
// Prints the medians in milliseconds and their ratio.
//
//   log_append [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "win/log_memo.hpp"

namespace {

constexpr int kLogLines = 100000;

double milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The lines of a report of the values 1 to 300, as a run appends them.
std::vector<std::wstring> reportLines() {
  std::vector<std::wstring> lines = {L"", L"入力データ..."};
  for (int i = 1; i <= 300; ++i) lines.push_back(L"          " + std::to_wstring(i));
  lines.insert(lines.end(), {L"", L"データ　ノ　カズ　= 300", L"",
                             L"ヘイキン = 150.5      ヒョウジュンヘンサ = 86.6025401302417"});
  return lines;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const int rounds = __argc > 1 ? std::atoi(__argv[1]) : 5;
  const HWND window = CreateWindowExW(0, L"STATIC", L"Form1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 192,
                                      114, 696, 480, nullptr, nullptr, instance, nullptr);
  const HWND log = tavrix::win::createLogEdit(window, 1);
  MoveWindow(log, 24, 16, 513, 409, TRUE);
  std::wstring big;
  for (int i = 0; i < kLogLines; ++i) big += L"          " + std::to_wstring(i) + L"\r\n";
  const std::vector<std::wstring> lines = reportLines();
  // What the append inserts into a log that ends with a line break.
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";

  std::vector<double> appended, oneEdit;
  for (int round = 0; round < rounds; ++round) {
    for (int way = 0; way < 2; ++way) {
      SetWindowTextW(log, big.c_str());
      UpdateWindow(log);
      LARGE_INTEGER start, end;
      QueryPerformanceCounter(&start);
      if (way == 0) {
        tavrix::win::appendLogLines(log, lines);
      } else {
        const LRESULT length = GetWindowTextLengthW(log);
        SendMessageW(log, EM_SETSEL, length, length);
        SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(log, EM_SCROLLCARET, 0, 0);
      }
      UpdateWindow(log);
      QueryPerformanceCounter(&end);
      (way == 0 ? appended : oneEdit).push_back(milliseconds(start, end));
    }
  }
  FILE* out = std::fopen("log_append.txt", "w");
  if (!out) return 1;
  std::fprintf(out, "append %.2f ms, one edit %.2f ms, ratio %.3f (%d rounds)\n", median(appended),
               median(oneEdit), median(appended) / median(oneEdit), rounds);
  std::fclose(out);
  DestroyWindow(window);
  return 0;
}
