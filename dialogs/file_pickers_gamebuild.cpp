// file_pickers_gamebuild.cpp -- the game's file pickers: open a map, open a saved game, save a
// game, and the plain picker of an underlay bitmap (see the design notes in file_pickers.h).
#include <cstdio>
#include <string>

#include "dialogs/dialog_runner.h"
#include "dialogs/file_pickers.h"
#include "game/settings.h"
#include "support/sjis_text.h"

namespace {

// The folder of `path` (drive and folder with the trailing separator) into `out`.
void FolderOf(const char* path, char* out, int size) {
  char drive[kLastDriveSize], folder[kLastFolderSize];
  SplitFilePath(path, drive, sizeof drive, folder, sizeof folder, nullptr, 0, nullptr, 0);
  snprintf(out, (size_t)size, "%s%s", drive, folder);
}

// Fills the request of one picker; `initial` (kLastPathSize bytes) receives the folder.
void PrepareRequest(FileDialogRequest* request, char* filter, const char* filterName, const char* pattern,
                    const std::string& extension, char* initial, const char* folder, int save) {
  BuildFileFilter(filterName, pattern, filter, kFileFilterSize);
  SjisCopy(initial, kLastPathSize, folder ? folder : "");
  request->filter = filter;
  request->initialFolder = initial;
  request->defaultExtension = extension.empty() ? nullptr : extension.c_str();
  request->save = save;
  request->hook = GetFileDialogHook();
  request->templateId = GetFileDialogTemplate();
}

}  // namespace

int ShowMapFileDialog(WindowRef window, const char* filterName, const char* pattern, const char* folder, int mode) {
  char filter[kFileFilterSize], initial[kLastPathSize];
  const std::string extension = GetPatternExtension(pattern);
  FileDialogRequest request = {};
  PrepareRequest(&request, filter, filterName, pattern, extension, initial, folder, mode >= kPickSaveAs);
  int result = 0;
  char path[kLastPathSize];
  while (RunFileDialog(window, &request, path, sizeof path)) {
    if (ClassifyPickedFile(path) == kPickedOther) {
      // Not a map or saved game: refused, and the dialog comes back where the name pointed.
      ShowTitledMessage(window, kPickRefusedMessage, kMbOk | kMbIconWarning);
      FolderOf(path, initial, sizeof initial);
      continue;
    }
    SetLastFilePath(path);
    if (mode >= kPickSaveAs) SetPickerMapFlags(IsPickerMapOpen(), 0, 0);
    SetFolderPath(mode == kPickOpenMap ? kFolderMapFile : kFolderGameFile, GetLastFileFolder());
    result = 1;
    break;
  }
  SetFileDialogHook(nullptr, 0);
  return result;
}

int ShowPlainFileDialog(WindowRef window, const char* filterName, const char* pattern, const char* folder, int mode) {
  char filter[kFileFilterSize], initial[kLastPathSize], path[kLastPathSize];
  const std::string extension = GetPatternExtension(pattern);
  FileDialogRequest request = {};
  PrepareRequest(&request, filter, filterName, pattern, extension, initial, folder, mode != 0);
  int result = RunFileDialog(window, &request, path, sizeof path);
  if (result) {
    SetLastFilePath(path);
    if (mode != 0) SetPickerMapFlags(IsPickerMapOpen(), 0, 0);
    SetFolderPath(mode == 0 ? kFolderMapFile : kFolderGameFile, GetLastFileFolder());
  }
  SetFileDialogHook(nullptr, 0);
  return result;
}

int ChooseMapFile(WindowRef window) {
  SetPreviewSavedGameFlag(0);
  SetFileDialogHook(GetMapPreviewHook(), kPreviewTemplate);
  return ShowMapFileDialog(window, "マップファイル", "*.ozm", GetFolderPath(kFolderMapFile, nullptr), kPickOpenMap);
}

int ChooseSavedGameFile(WindowRef window) {
  SetPreviewSavedGameFlag(1);
  SetFileDialogHook(GetMapPreviewHook(), kPreviewTemplate);
  return ShowMapFileDialog(window, "マップファイル", "*.ozg", GetFolderPath(kFolderGameFile, nullptr), kPickOpenGame);
}

int ChooseSaveGameFile(WindowRef window) {
  SetPreviewSavedGameFlag(1);
  SetFileDialogHook(GetMapPreviewHook(), kPreviewTemplate);
  return ShowMapFileDialog(window, "マップファイル", "*.ozg", GetFolderPath(kFolderGameFile, nullptr), kPickSave);
}

int ChooseUnderlayBitmap(WindowRef window) {
  return ShowPlainFileDialog(window, "下絵ファイル", "*.bmp", GetFolderPath(kFolderMapFile, nullptr), 0);
}
