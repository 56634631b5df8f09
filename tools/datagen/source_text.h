// source_text.h -- reading the readable data sources: lines, fields, numbers, words and the
// conversion of their UTF-8 texts into the Shift-JIS the game's records hold.
#pragma once

#include <string>
#include <vector>

// One line of a source file with its 1-based line number (line ends and a UTF-8 byte-order
// mark removed).
struct SourceLine {
  int number;
  std::string text;
};

// Reads a whole file; returns 1, or 0 with a message naming the file.
int ReadSourceFile(const std::string& path, std::string* text, std::string* error);
// Splits a text into lines, keeping every line (empty ones too) with its number.
std::vector<SourceLine> SplitSourceLines(const std::string& text);
// The text without leading and trailing blanks (spaces, tabs, the full-width space).
std::string TrimText(const std::string& text);
// Splits at every separator; each part is trimmed. An empty text gives no parts.
std::vector<std::string> SplitText(const std::string& text, char separator);
// Splits at runs of blanks (spaces and tabs).
std::vector<std::string> SplitWords(const std::string& text);
// 1 for a line that holds only blanks or begins (after blanks) with '#'.
int IsCommentOrBlank(const std::string& text);

// Reads a decimal integer (optional sign, nothing else) within lo..hi; returns 1 or 0.
int ParseNumber(const std::string& text, long lo, long hi, long* value);
// Reads "x,y" (blanks allowed around the parts) with both on the 48 x 48 map; returns 1 or 0.
int ParseHexPosition(const std::string& text, int* x, int* y);

// Converts UTF-8 into Shift-JIS (code page 932); returns 0 when a character has no Shift-JIS
// form or the input is not UTF-8.
int ConvertToShiftJis(const std::string& utf8, std::string* sjis);
// Converts and stores a text into a fixed field of `width` bytes padded with zeros; returns 0
// (field untouched) when it does not convert or needs more than `width` bytes. A field may be
// filled without a terminating zero, as the records allow.
int StoreFieldText(char* field, size_t width, const std::string& utf8);
