// source_text.cpp -- lines, fields, numbers and Shift-JIS conversion for the data sources.
#include "tools/datagen/source_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Turns source text into lines, trimmed parts, checked numbers and Shift-JIS fields for the
// parsers. A parser splits the text once, skips comments and blanks, then cuts each line up with
// the split functions, which rely on TrimText for blanks where they split at a separator.
// Functions that can fail return 0 and leave their result unwritten, so callers must test the
// return value before using it.
int ReadSourceFile(const std::string& path, std::string* text, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return 0;
  }
  std::stringstream s;
  s << in.rdbuf();
  *text = s.str();
  return 1;
}

std::vector<SourceLine> SplitSourceLines(const std::string& text) {
  std::vector<SourceLine> lines;
  size_t start = 0;
  // A byte-order mark left in place would cling to the first line and hide a leading '#' or '['.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  int number = 1;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (end < text.size() || !line.empty()) lines.push_back({number, line});
    number++;
    start = end + 1;
  }
  return lines;
}

namespace {

const char kFullWidthSpace[] = "\xE3\x80\x80";  // U+3000 in UTF-8

size_t BlankLengthAt(const std::string& s, size_t i) {
  if (s[i] == ' ' || s[i] == '\t') return 1;
  if (s.compare(i, 3, kFullWidthSpace) == 0) return 3;
  return 0;
}

}  // namespace

std::string TrimText(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e) {
    size_t n = BlankLengthAt(text, b);
    if (!n) break;
    b += n;
  }
  while (e > b) {
    if (text[e - 1] == ' ' || text[e - 1] == '\t') {
      e--;
    } else if (e - b >= 3 && text.compare(e - 3, 3, kFullWidthSpace) == 0) {
      // 0xE3 only ever starts a character in UTF-8, so these three bytes cannot be the tail of a
      // different one.
      e -= 3;
    } else {
      break;
    }
  }
  return text.substr(b, e - b);
}

std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::vector<std::string> parts;
  // Blank text gives no parts, but empty parts between separators are kept: "a,,b" gives three,
  // the middle one empty. Table columns depend on this to stay in place.
  if (TrimText(text).empty()) return parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(TrimText(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

int IsCommentOrBlank(const std::string& text) {
  std::string t = TrimText(text);
  return t.empty() || t[0] == '#';
}

int ParseNumber(const std::string& text, long lo, long hi, long* value) {
  std::string t = TrimText(text);
  if (t.empty() || t.size() > 12) return 0;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return 0;
  for (size_t k = i; k < t.size(); k++)
    if (t[k] < '0' || t[k] > '9') return 0;
  long v = strtol(t.c_str(), nullptr, 10);
  // The range is tested before the result is stored, so a refused number leaves the caller's value
  // as it was.
  if (v < lo || v > hi) return 0;
  *value = v;
  return 1;
}

int ParseHexPosition(const std::string& text, int* x, int* y) {
  std::vector<std::string> parts = SplitText(text, ',');
  long vx, vy;
  // Both parts are parsed into locals first, so x and y change together or not at all.
  if (parts.size() != 2 || !ParseNumber(parts[0], 0, 47, &vx) || !ParseNumber(parts[1], 0, 47, &vy)) return 0;
  *x = (int)vx;
  *y = (int)vy;
  return 1;
}

int ConvertToShiftJis(const std::string& utf8, std::string* sjis) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == (iconv_t)-1) return 0;
  // A character takes at least one byte in UTF-8 and at most two in code page 932, so twice the
  // input length is enough.
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = &out[0];
  size_t outLeft = out.size();
  size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (r == (size_t)-1 || inLeft != 0) return 0;
  out.resize(out.size() - outLeft);
  *sjis = out;
  return 1;
}

int StoreFieldText(char* field, size_t width, const std::string& utf8) {
  std::string sjis;
  // The width is counted in converted bytes: eight full-width characters fill a 16-byte field
  // completely, with no zero after them.
  if (!ConvertToShiftJis(utf8, &sjis) || sjis.size() > width) return 0;
  memset(field, 0, width);
  memcpy(field, sjis.data(), sjis.size());
  return 1;
}
