// The moment a program's main window is first painted, for the start-up
// benchmark: written as a QueryPerformanceCounter value to the file that
// TAVRIX_FIRST_PAINT_FILE names, after which the program stays up until it is
// closed.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>

inline void recordFirstPaint() {
  static bool recorded = false;
  if (recorded) return;
  recorded = true;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const char* path = std::getenv("TAVRIX_FIRST_PAINT_FILE");
  if (!path) return;
  if (FILE* out = std::fopen(path, "w")) {
    std::fprintf(out, "%lld\n", static_cast<long long>(now.QuadPart));
    std::fclose(out);
  }
}
