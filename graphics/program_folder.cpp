// program_folder.cpp -- the stored program folder.
#include "graphics/program_folder.h"

#include <cstring>

namespace {
// Holds one folder path, ending in a separator unless empty, so a file name can be appended
// directly.
char g_programFolder[kProgramFolderSize] = "";
}  // namespace

int SetProgramFolder(const char* folder) {
  if (!folder) folder = "";
  size_t length = strlen(folder);
  bool needSeparator = length > 0 && folder[length - 1] != '\\' && folder[length - 1] != '/';
  // Checked before any write; 258 characters plus separator and zero just fill the 260 bytes.
  if (length + (needSeparator ? 1 : 0) + 1 > sizeof g_programFolder) return 0;
  memcpy(g_programFolder, folder, length);
  if (needSeparator) g_programFolder[length++] = '\\';
  g_programFolder[length] = '\0';
  return 1;
}

const char* GetProgramFolder() { return g_programFolder; }
