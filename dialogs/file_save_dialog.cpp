// file_save_dialog.cpp -- the name rules, the folder steps and the file-name buffer of the
// program's own save dialog.
#include "dialogs/file_save_dialog.h"

#include <cstring>
#include <string>

#include "support/sjis_text.h"

namespace {

char g_path[kSaveDialogPathSize] = "";

// 1 when `text` at `i` holds a space: " " or "　".
int SpaceAt(const char* text, size_t i) {
  const unsigned char c = (unsigned char)text[i];
  return c == ' ' || (c == 0x81 && (unsigned char)text[i + 1] == 0x40);
}
// The bytes of the character at `i`.
size_t CharLength(const char* text, size_t i) { return IsSjisLeadByte((unsigned char)text[i]) && text[i + 1] ? 2 : 1; }

int IsSeparator(char c) { return c == '\\' || c == '/'; }

// 1 when the last character of `text` is a separator (never a trail byte).
int EndsWithSeparator(const std::string& text) {
  int last = 0;
  for (size_t i = 0; i < text.size(); i += CharLength(text.c_str(), i)) last = IsSeparator(text[i]);
  return last;
}

int Store(const std::string& text, char* out, int size) {
  if (!out || size <= 0 || text.size() >= (size_t)size) return 0;
  memcpy(out, text.c_str(), text.size() + 1);
  return 1;
}

}  // namespace

int CheckSaveFileName(const char* typed, char* out, int size) {
  if (out && size > 0) out[0] = 0;
  if (!typed) return kSaveNameEmpty;
  // The characters between the first and after the last that is not a space.
  size_t begin = std::string::npos, end = 0;
  for (size_t i = 0; typed[i]; i += CharLength(typed, i)) {
    const unsigned char c = (unsigned char)typed[i];
    if (c == '?' || (c == 0x81 && (unsigned char)typed[i + 1] == 0x48)) return kSaveNameWildcard;
    if (SpaceAt(typed, i)) continue;
    if (begin == std::string::npos) begin = i;
    end = i + CharLength(typed, i);
  }
  if (begin == std::string::npos) return kSaveNameEmpty;
  return Store(std::string(typed + begin, end - begin), out, size) ? kSaveNameOk : kSaveNameTooLong;
}

int JoinSaveFilePath(const char* folder, const char* name, char* out, int size) {
  std::string path = folder ? folder : "";
  if (!path.empty() && !EndsWithSeparator(path)) path += '\\';
  path += name ? name : "";
  if (Store(path, out, size)) return 1;
  if (out && size > 0) out[0] = 0;
  return 0;
}

int EnterSaveFolder(const char* folder, const char* entry, char* out, int size) {
  if (!folder || !entry) return 0;
  const size_t length = strlen(entry);
  std::string next;
  if (length == 5 && entry[0] == '[' && entry[1] == '-' && entry[3] == '-' && entry[4] == ']' &&
      ((entry[2] >= 'a' && entry[2] <= 'z') || (entry[2] >= 'A' && entry[2] <= 'Z'))) {
    next = std::string(1, (char)(entry[2] & ~0x20)) + ":\\";
  } else if (strcmp(entry, "[..]") == 0) {
    std::string path = folder;
    if (EndsWithSeparator(path)) path.erase(path.size() - 1);
    // The parent: everything up to the last separator (of a character, never of a trail byte).
    size_t cut = std::string::npos;
    for (size_t i = 0; i < path.size(); i += CharLength(path.c_str(), i))
      if (IsSeparator(path[i])) cut = i;
    if (cut == std::string::npos) return 0;  // a drive's root
    next = path.substr(0, cut + 1);
  } else if (length > 2 && entry[0] == '[' && entry[length - 1] == ']') {
    next = folder;
    if (!next.empty() && !EndsWithSeparator(next)) next += '\\';
    next += std::string(entry + 1, length - 2) + "\\";
  } else {
    return 0;
  }
  return Store(next, out, size);
}

const char* GetFileSaveDialogPath() { return g_path; }

void SetFileSaveDialogPath(const char* path) {
  if (!path || !Store(path, g_path, sizeof g_path)) g_path[0] = 0;
}
