// message_boxes.h -- the message boxes the whole program shows, and their seam.
//
// Core code shows its boxes through these functions. The Win32 side fills the hook with the
// system's message box at start-up; without a hook (native builds, tests) every box is recorded
// and answered with the headless answer, so tests can assert what the user would have seen.
#pragma once

#include <string>
#include <vector>

typedef void* WindowRef;  // an HWND on the Win32 side; opaque to the core

// Box types and answers, with the values of the system's message box.
enum {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbYesNoCancel = 0x3,
  kMbYesNo = 0x4,
  kMbIconError = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconWarning = 0x30,
  kMbIconInformation = 0x40,
  kIdOk = 1,
  kIdCancel = 2,
  kIdYes = 6,
  kIdNo = 7,
};

struct MessageBoxHooks {
  int (*show)(WindowRef owner, const char* text, const char* caption, unsigned type);
};
// Installs the hook (null restores the recording default).
void SetMessageBoxHooks(const MessageBoxHooks* hooks);

// Shows a box; returns the button pressed.
int ShowMessageBox(WindowRef owner, const char* text, const char* caption, unsigned type);

// The common message boxes, texts from the string table.
void ShowWarningMessage(WindowRef owner, int id, const char* caption, const char* prefix);
void ShowStringMessage(WindowRef owner, int id, const char* caption);
int AskOkCancelMessage(WindowRef owner, int id, const char* caption);
int ShowTitledMessage(WindowRef owner, int id, unsigned type);

// The recording default, for tests.
struct RecordedMessageBox {
  std::string text;
  std::string caption;
  unsigned type;
};
const std::vector<RecordedMessageBox>& GetRecordedMessageBoxes();
void ClearRecordedMessageBoxes();
// The answer the recording default gives (0: kIdOk, or kIdYes for yes/no boxes).
void SetHeadlessMessageBoxAnswer(int answer);
