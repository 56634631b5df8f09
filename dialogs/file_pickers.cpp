// file_pickers.cpp -- what the game's and the editor's file pickers share: the last file path,
// the pending hook, the filter text, the preview flags, the comment lines and the level names.
#include "dialogs/file_pickers.h"

#include <cstdio>
#include <cstring>

#include "graphics/string_table.h"
#include "support/sjis_text.h"

namespace {

// Holds the small file-scope state that the pickers share and the text rules around it. A chosen
// path is stored whole and split into parts by a scanner that knows Shift-JIS, and the same
// scanner classifies a file by its extension. The dialog hook, preview flag and map flags are
// plain values that one caller sets and another reads later. The remaining functions build the
// dialog filter and the preview panel's comment lines, level names and table cells.
char g_lastPath[kLastPathSize] = "";
char g_lastDrive[kLastDriveSize] = "";
char g_lastFolder[kLastFolderSize] = "";
char g_lastTitle[kLastTitleSize] = "";
char g_lastExtension[kLastExtensionSize] = "";
// Drive and folder joined once, so that GetLastFileFolder can hand out a lasting pointer.
char g_lastDriveFolder[kLastDriveSize + kLastFolderSize] = "";

void* g_pendingHook = nullptr;
int g_pendingTemplate = 0;
int g_savedGameFlag = 0;
int g_mapOpen = 0, g_mapModified = 0, g_mapUntitled = 0;
int g_levelStringBase = 22700;

// Copies `length` bytes of `from` into `out` of `size` bytes, cut on a character boundary.
void CopyPart(char* out, int size, const char* from, size_t length) {
  // A null output is skipped here, which lets callers of SplitFilePath ask for just the parts they
  // need.
  if (!out || size <= 0) return;
  // The part sits inside a longer path without its own zero, so it is copied before SjisCopy reads
  // it.
  std::string part(from, length);
  SjisCopy(out, (size_t)size, part.c_str());
}

// Folds only the letters A-Z, so the result does not depend on the locale.
bool EqualsNoCase(const char* a, const char* b) {
  for (; *a && *b; a++, b++) {
    char x = *a >= 'A' && *a <= 'Z' ? (char)(*a - 'A' + 'a') : *a;
    char y = *b >= 'A' && *b <= 'Z' ? (char)(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  // Equal only when both strings ended together: ".ozm" against ".ozmx" fails here.
  return *a == *b;
}

}  // namespace

// Scans once, noting the last separator and the last dot after it. "C:\maps\a.b.ozm" gives "C:",
// "\maps\", "a.b" and ".ozm".
void SplitFilePath(const char* path, char* drive, int driveSize, char* folder, int folderSize, char* title,
                   int titleSize, char* extension, int extensionSize) {
  if (!path) path = "";
  size_t start = 0;
  if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':') start = 2;
  size_t nameStart = start;  // after the last separator
  size_t dot = std::string::npos;  // the last dot of the name
  size_t length = start;
  for (size_t i = start; path[i];) {
    unsigned char c = (unsigned char)path[i];
    // A Shift-JIS trail byte can equal '\', so both bytes are stepped over together. A lead byte
    // right before the final zero counts as one byte, which keeps the scan from passing the end.
    if (IsSjisLeadByte(c) && path[i + 1]) {
      i += 2;
    } else {
      if (c == '\\' || c == '/') {
        nameStart = i + 1;
        // A dot in a folder name is forgotten: "C:\v1.2\map" has no extension.
        dot = std::string::npos;
      } else if (c == '.') {
        dot = i;
      }
      i++;
    }
    length = i;
  }
  size_t nameEnd = dot != std::string::npos ? dot : length;
  CopyPart(drive, driveSize, path, start);
  CopyPart(folder, folderSize, path + start, nameStart - start);
  CopyPart(title, titleSize, path + nameStart, nameEnd - nameStart);
  CopyPart(extension, extensionSize, path + nameEnd, length - nameEnd);
}

int ClassifyPickedFile(const char* path) {
  char extension[kLastExtensionSize];
  SplitFilePath(path, nullptr, 0, nullptr, 0, nullptr, 0, extension, sizeof extension);
  if (EqualsNoCase(extension, ".ozm")) return kPickedMapFile;
  if (EqualsNoCase(extension, ".ozg")) return kPickedGameFile;
  return kPickedOther;
}

// ---- last file path ----

const char* GetLastFilePath() { return g_lastPath; }
const char* GetLastFileTitle() { return g_lastTitle; }
const char* GetLastFileFolder() { return g_lastDriveFolder; }

// The old path is cleared before `path` is read, so `path` must not point into the stored buffers.
int SetLastFilePath(const char* path) {
  g_lastPath[0] = g_lastDrive[0] = g_lastFolder[0] = g_lastTitle[0] = g_lastExtension[0] = 0;
  g_lastDriveFolder[0] = 0;
  // A path that is too long is refused rather than cut, as a cut one would name another file.
  if (!path || strlen(path) >= sizeof g_lastPath) return 0;
  strcpy(g_lastPath, path);
  SplitFilePath(path, g_lastDrive, sizeof g_lastDrive, g_lastFolder, sizeof g_lastFolder, g_lastTitle,
                sizeof g_lastTitle, g_lastExtension, sizeof g_lastExtension);
  snprintf(g_lastDriveFolder, sizeof g_lastDriveFolder, "%s%s", g_lastDrive, g_lastFolder);
  return 1;
}

// ---- the dialog ----

void SetFileDialogHook(void* hook, int templateId) {
  g_pendingHook = hook;
  g_pendingTemplate = templateId;
}
void* GetFileDialogHook() { return g_pendingHook; }
int GetFileDialogTemplate() { return g_pendingTemplate; }

int BuildFileFilter(const char* filterName, const char* pattern, char* out, int size) {
  if (!out || size <= 0) return 0;
  const char* name = filterName ? filterName : "すべてのファイル";
  const char* shown = pattern ? pattern : "*.*";
  // snprintf returns the full length even when the text was cut, so the size check below still
  // sees the real need.
  int first = snprintf(out, (size_t)size, "%s(%s)", name, shown);
  if (first < 0) return 0;
  // For name "A" and pattern "*.ozm": 8 bytes of text, a zero, 5 of pattern and two zeros make 16.
  int total = first + 1 + (int)strlen(shown) + 2;
  if (total > size) {
    out[0] = 0;
    return 0;
  }
  memcpy(out + first + 1, shown, strlen(shown));
  out[total - 2] = 0;
  out[total - 1] = 0;
  return total;
}

std::string GetPatternExtension(const char* pattern) {
  if (!pattern) return "";
  const char* dot = strrchr(pattern, '.');
  // "*.*" and a pattern ending in a dot give no extension.
  if (!dot || !dot[1] || strchr(dot + 1, '*') || strchr(dot + 1, ';')) return "";
  return dot + 1;
}

// ---- panel and editor state ----

void SetPreviewSavedGameFlag(int on) { g_savedGameFlag = on ? 1 : 0; }
int GetPreviewSavedGameFlag() { return g_savedGameFlag; }

void SetPickerMapFlags(int open, int modified, int untitled) {
  g_mapOpen = open;
  g_mapModified = modified;
  g_mapUntitled = untitled;
}
int IsPickerMapOpen() { return g_mapOpen; }
int IsPickerMapModified() { return g_mapModified; }
int IsPickerMapUntitled() { return g_mapUntitled; }

// ---- preview panel texts ----

std::vector<std::string> SplitMapComment(const char* text, int size) {
  std::vector<std::string> lines;
  if (!text || size <= 0) return lines;
  // The text need not end in a zero; `size` bounds the search for one.
  int end = 0;
  while (end < size && text[end]) end++;
  std::string line;
  // Drops empty lines and holds the line limit, for line feeds, full lines and the end of the text
  // alike.
  auto finish = [&lines, &line]() {
    if (!line.empty() && (int)lines.size() < kCommentMaxLines) lines.push_back(line);
    line.clear();
  };
  for (int i = 0; i < end && (int)lines.size() < kCommentMaxLines;) {
    unsigned char c = (unsigned char)text[i];
    if (c == '\n') {
      if (!line.empty()) finish();  // a line feed at the start of a line is skipped
      i++;
      continue;
    }
    int width = IsSjisLeadByte(c) && i + 1 < end ? 2 : 1;
    // With 21 bytes in the line, a two-byte character would make 23, so it opens the next line.
    if ((int)line.size() + width > kCommentLineBytes) finish();
    line.append(text + i, (size_t)width);
    i += width;
  }
  // Keeps the last line when no line feed follows it.
  finish();
  return lines;
}

void GetMapLevelName(int level, char out[kLevelNameSize]) {
  if (level < 0 || level > 9) {
    strcpy(out, "      ");
    return;
  }
  // With the default base, level 3 reads string 22703.
  LoadStringInto(g_levelStringBase + level, out, kLevelNameSize);
}

void SetMapLevelStringBase(int firstId) { g_levelStringBase = firstId; }

// Column 2, row 1 gives x 434-451 and y 113-125, between the rules at 432 and 452 and at 110 and
// 126.
void GetPreviewCountCell(int column, int row, int* left, int* top, int* right, int* bottom) {
  *left = 394 + 20 * column;   // the rule at 392 + 20 i and a clear pixel
  *right = 411 + 20 * column;  // the next rule at 412 + 20 i and a clear pixel before it
  *top = 97 + 16 * row;
  *bottom = 109 + 16 * row;
}
