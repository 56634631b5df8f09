// screen_check.cpp -- the screen-size question at start-up.
#include "display/screen_check.h"

#include "graphics/message_boxes.h"
#include "graphics/string_table.h"

namespace {
const int kFirstWarningString = 7;
char g_warnings[5][97];  // strings 7 to 11, at most 96 bytes each
}  // namespace

int IsScreenTooSmall(int width, int height) { return width < 640 || height < 480 ? 1 : 0; }

int CheckScreenSize(int width, int height) {
  for (int i = 0; i < 5; i++) LoadStringInto(kFirstWarningString + i, g_warnings[i], sizeof g_warnings[i]);
  if (!IsScreenTooSmall(width, height)) return 1;
  // String 7 (the request for a larger screen) is the text, string 11 (the request with the
  // question whether to go on) the caption.
  int answer = ShowMessageBox(nullptr, g_warnings[0], g_warnings[4], kMbYesNo | kMbIconQuestion);
  return answer == kIdNo ? 0 : 1;
}

const char* GetStartupWarningText(int index) { return index >= 0 && index < 5 ? g_warnings[index] : ""; }
