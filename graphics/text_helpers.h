// text_helpers.h -- small text routines for names typed into dialogs. Portable.
#pragma once

// The text (at most 255 bytes are read) without any half-width white space and without the
// full-width space "　" where it stands at a character position, trailing white space removed.
// Returns a shared 256-byte buffer that the next call overwrites; "" for null.
const char* RemoveSpaces(const char* text);
