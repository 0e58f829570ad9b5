// Starts a program, waits for its first paint (see first_paint.hpp), prints
// the time from just before the start to the paint in milliseconds and the
// program's memory then (working set and private bytes, in KiB), and closes it.
//
//   startup_timer PROGRAM
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

BOOL CALLBACK closeWindow(HWND window, LPARAM process) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(process)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2) return 2;
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring stamp = std::wstring(folder) + L"tavrix-first-paint.txt";
  DeleteFileW(stamp.c_str());
  SetEnvironmentVariableW(L"TAVRIX_FIRST_PAINT_FILE", stamp.c_str());

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
  LARGE_INTEGER frequency, start;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return 1;

  long long painted = 0;
  for (int waited = 0; waited < 20000 && painted == 0; waited += 2) {
    if (FILE* in = _wfopen(stamp.c_str(), L"r")) {
      if (std::fscanf(in, "%lld", &painted) != 1) painted = 0;
      std::fclose(in);
    }
    if (painted == 0) Sleep(2);
  }
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                       sizeof memory);
  EnumWindows(closeWindow, static_cast<LPARAM>(process.dwProcessId));
  WaitForSingleObject(process.hProcess, 20000);
  if (painted == 0) return 1;
  std::printf("%.2f %zu %zu\n",
              1000.0 * static_cast<double>(painted - start.QuadPart) /
                  static_cast<double>(frequency.QuadPart),
              memory.WorkingSetSize / 1024, memory.PrivateUsage / 1024);
  return 0;
}
