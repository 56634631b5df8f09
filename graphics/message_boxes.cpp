// message_boxes.cpp -- message boxes behind a hook, recorded when no window system is there.
#include "graphics/message_boxes.h"

#include <cstdio>
#include <cstring>

#include "graphics/string_table.h"
#include "support/sjis_text.h"

namespace {
// Message boxes go through one replaceable function pointer; while it is null they are appended to
// a list and answered at once, so callers run the same way with or without a window system. The
// helpers that take a string id load the text into a buffer first and then pass through
// ShowMessageBox, which picks hook or recorder on each call.
MessageBoxHooks g_hooks = {nullptr};
std::vector<RecordedMessageBox> g_recorded;
int g_headlessAnswer = 0;

// Loads string `id` cut to at most `chars` characters (a two-byte character counts as one).
void LoadStringChars(int id, char* out, size_t size, int chars) {
  LoadStringInto(id, out, (int)size);
  size_t i = 0;
  // Steps over a lead byte and its trail byte together, so the cut falls between characters: 39
  // two-byte characters take 78 bytes, which with the zero fits the callers' 80. Testing out[i +
  // 1] keeps a lone lead byte at the end from carrying i past the terminator.
  for (int n = 0; out[i] != 0 && n < chars; n++) i += IsSjisLeadByte((unsigned char)out[i]) && out[i + 1] ? 2 : 1;
  out[i] = 0;
}

int RecordMessageBox(const char* text, const char* caption, unsigned type) {
  g_recorded.push_back({text ? text : "", caption ? caption : "", type});
  if (g_headlessAnswer != 0) return g_headlessAnswer;
  // The low four bits select the buttons, so icon bits must be masked off: kMbYesNo |
  // kMbIconQuestion is 0x24, gives 4 and answers kIdYes.
  unsigned buttons = type & 0xF;
  return buttons == kMbYesNo || buttons == kMbYesNoCancel ? kIdYes : kIdOk;
}
}  // namespace

void SetMessageBoxHooks(const MessageBoxHooks* hooks) { g_hooks = hooks ? *hooks : MessageBoxHooks{nullptr}; }

int ShowMessageBox(WindowRef owner, const char* text, const char* caption, unsigned type) {
  if (g_hooks.show) return g_hooks.show(owner, text, caption, type);
  return RecordMessageBox(text, caption, type);
}

void ShowWarningMessage(WindowRef owner, int id, const char* caption, const char* prefix) {
  char text[80];
  LoadStringChars(id, text, sizeof text, 39);
  char full[300];
  snprintf(full, sizeof full, "%s%s", prefix ? prefix : "", text);
  ShowMessageBox(owner, full, caption, kMbOk | kMbIconWarning);
}

void ShowStringMessage(WindowRef owner, int id, const char* caption) {
  static char text[179];
  LoadStringInto(id, text, sizeof text);
  ShowMessageBox(owner, text, caption, kMbOk);
}

int AskOkCancelMessage(WindowRef owner, int id, const char* caption) {
  char text[80];
  LoadStringChars(id, text, sizeof text, 39);
  return ShowMessageBox(owner, text, caption, kMbIconQuestion | kMbOkCancel);
}

int ShowTitledMessage(WindowRef owner, int id, unsigned type) {
  char text[512];
  char title[80];
  LoadStringInto(id, text, sizeof text);
  LoadStringInto(2, title, sizeof title);
  return ShowMessageBox(owner, text, title, type);
}

// Refers to the live list, so later boxes and a clear show through it.
const std::vector<RecordedMessageBox>& GetRecordedMessageBoxes() { return g_recorded; }
void ClearRecordedMessageBoxes() { g_recorded.clear(); }
void SetHeadlessMessageBoxAnswer(int answer) { g_headlessAnswer = answer; }
