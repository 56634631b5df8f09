// error_box.cpp -- the common error box.
#include "display/error_box.h"

#include "graphics/string_table.h"

namespace {
// Shows an error number as its string, so 121 loads string 22021, in a box without an owner until
// SetErrorBoxOwner names one.
WindowRef g_owner = nullptr;
}  // namespace

void ShowErrorMessage(const char* caption, int number) {
  char text[80];
  LoadStringInto(kErrorMessageBase + number, text, sizeof text);
  ShowMessageBox(g_owner, text, caption ? caption : "", kMbOk);
}

void SetErrorBoxOwner(WindowRef owner) { g_owner = owner; }
