// One editor at a time: a second start of the real program, while one runs in the same folder,
// ends at once and leaves the running editor's undo file alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/win32/win_test_support.h"

namespace {

const char kEditorClass[] = "ovForWinMapEditClass";

struct FoundWindow {
  DWORD process;
  HWND window;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM data) {
  FoundWindow* found = reinterpret_cast<FoundWindow*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  if (process == found->process && strcmp(name, kEditorClass) == 0) {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

// The editor main window of a process, or null.
HWND EditorWindowOf(DWORD process) {
  FoundWindow found = {process, nullptr};
  EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

// Starts the program at `exe` with `folder` as its working folder; 0 when it cannot be started.
// Under Wine a new process now and then fails before its first instruction on a loaded machine
// (its fixed shared page is found taken), which says nothing of the program: a start that fails
// is tried again once, and says so.
int Start(const std::string& exe, const std::string& folder, PROCESS_INFORMATION* started) {
  for (int attempt = 0; attempt < 2; attempt++) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string line = "\"" + exe + "\"";
    if (CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, started))
      return 1;
    if (attempt == 0) printf("%s did not start (error %lu): started again once\n", exe.c_str(), GetLastError());
  }
  return 0;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(EditSingleInstance, ASecondEditorEndsAtOnceAndLeavesTheFirstOnesUndoFile) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string folder = std::string(temp) + "tav_edit_single\\";
  const std::string dist = CurrentFolder() + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((dist + "tavedit.exe").c_str(), (folder + "tavedit.exe").c_str(), FALSE));
  CopyFileA((dist + "WEAPON.PRM").c_str(), (folder + "weapon.prm").c_str(), FALSE);
  const std::string exe = folder + "tavedit.exe", undo = folder + "undo.tmp";
  PROCESS_INFORMATION first = {}, second = {};
  ASSERT_EQ(Start(exe, folder, &first), 1);
  // Shown only once its creation (which clears the snapshots of an earlier session) is done.
  HWND window = nullptr;
  PumpUntil([&] {
    window = EditorWindowOf(first.dwProcessId);
    return window && IsWindowVisible(window);
  });
  ASSERT_TRUE(window && IsWindowVisible(window)) << "the first editor did not start";
  // The first editor's snapshot of the map before its last edit.
  HANDLE file = CreateFileA(undo.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "ZRTMPMP", 8, &written, nullptr);
  CloseHandle(file);

  ASSERT_EQ(Start(exe, folder, &second), 1);
  const DWORD waited = WaitForSingleObject(second.hProcess, kWaitLimitMs);
  DWORD code = 99;
  GetExitCodeProcess(second.hProcess, &code);
  const bool secondWindow = EditorWindowOf(second.dwProcessId) != nullptr;
  if (waited != WAIT_OBJECT_0) TerminateProcess(second.hProcess, 1);
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "the second editor kept running";
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(secondWindow);
  EXPECT_TRUE(FileExists(undo)) << "the second editor deleted the first one's undo file";
  EXPECT_TRUE(IsWindow(window)) << "the first editor ended";

  TerminateProcess(first.hProcess, 0);
  WaitForSingleObject(first.hProcess, 10000);
  for (PROCESS_INFORMATION* p : {&first, &second}) {
    if (p->hProcess) CloseHandle(p->hProcess);
    if (p->hThread) CloseHandle(p->hThread);
  }
  for (const char* name : {"tavedit.exe", "weapon.prm", "undo.tmp", "redo.tmp", "OVEDIT.INI"}) DeleteFileA((folder + name).c_str());
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
