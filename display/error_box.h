// error_box.h -- the common error box: a small error number shown as its string-table text.
//
// Portable: the text goes through the message-box seam (graphics/message_boxes.h), so the core
// can report file and drawing errors and native tests can assert them. The Win32 main frame
// names itself as the owner when it is created.
#pragma once

#include "graphics/message_boxes.h"

enum { kErrorMessageBase = 21900 };  // number 100-121: strings 22000-22021; 200-207: 22100-22107

// Shows string 21900 + number (at most 79 bytes) in a box with an OK button, owned by the
// window set by SetErrorBoxOwner, with `caption` (null shows an empty caption): callers name
// the failing routine or file.
void ShowErrorMessage(const char* caption, int number);

// The owner of the common error box (the main frame); null for none.
void SetErrorBoxOwner(WindowRef owner);
