// file_pickers_editbuild.cpp -- the editor's build of the file pickers (see edit_pickers.h and
// the shared parts in dialogs/file_pickers.h): its folders, its preview panel, maps and
// temporary maps by extension.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dialog_runner.h"  // FileDialogRequest
#include "dialogs/file_pickers.h"
#include "editor/edit_map_buffer.h"
#include "editor/edit_map_check.h"  // DescribeMapFault
#include "editor/edit_pickers.h"
#include "editor/edit_settings.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "graphics/message_boxes.h"
#include "graphics/string_table.h"
#include "support/sjis_text.h"

namespace {

// Drive and folder of `path` with the trailing separator.
std::string FolderOf(const char* path) {
  char drive[kLastDriveSize], folder[kLastFolderSize];
  SplitFilePath(path, drive, sizeof drive, folder, sizeof folder, nullptr, 0, nullptr, 0);
  return std::string(drive) + folder;
}

// Runs the dialog; 1 with the path. The pending hook and template are used and cleared.
int RunPicker(WindowRef window, const char* filterName, const char* pattern, const char* folder, int save, char* path,
              int size) {
  char filter[kFileFilterSize], initial[kLastPathSize];
  BuildFileFilter(filterName, pattern, filter, sizeof filter);
  SjisCopy(initial, sizeof initial, folder ? folder : "");
  const std::string extension = GetPatternExtension(pattern);
  FileDialogRequest request = {};
  request.filter = filter;
  request.initialFolder = initial;
  request.defaultExtension = extension.empty() ? nullptr : extension.c_str();
  request.save = save;
  request.hook = GetFileDialogHook();
  request.templateId = GetFileDialogTemplate();
  int result = EditRunFileDialog(window, &request, path, size);
  SetFileDialogHook(nullptr, 0);
  if (result) result = SetLastFilePath(path);
  return result;
}

// The map file about to be written (the image with the header a map file gets) as the game's
// loader judges it: 1 when it takes it, else 0 with the first refused value in `fault`.
int GameTakesMapImage(MapImageFault* fault) {
  std::vector<u8> file(MapData::GetImage(), MapData::GetImage() + kMapBuildLayout.imageSize);
  memcpy(file.data(), GetFileMagic(kMagicMap), 8);
  file[8] = file[9] = 0;
  file[14] = kMapFormatVersion;
  if (CheckMapImage(file.data(), file.size())) return 1;
  *fault = {};
  FindMapImageFaults(file.data(), kGamePlaceLabelCount, fault, 1);
  return 0;
}

// The refusal of a map file the game would not read: why, and the first value at fault.
void ShowGameRefusesMap(WindowRef window, const MapImageFault& fault) {
  char caption[80];
  LoadStringInto(1, caption, sizeof caption);
  const std::string text = "ゲームが読み込めない値があるため、マップファイルを保存しませんでした。\n" +
                           DescribeMapFault(fault) + "\nマップチェックで確認してください。";
  ShowMessageBox(window, text.c_str(), caption, kMbOk | kMbIconWarning);
}

// The question before a map file drops the layers; 1 on Yes.
int AskToSaveWithoutLayers(WindowRef window) {
  char caption[80];
  LoadStringInto(1, caption, sizeof caption);
  return ShowMessageBox(window,
                        "マップファイル（.ozm）には重ね描きの層（山岳・建物のマスク、海岸線、桟橋）は保存されません。"
                        "重ね描きは作業マップ（.tmt）に保存してください。それまではマップは変更ありのままです。\n\n"
                        "このまま保存しますか？",
                        caption, kMbYesNo | kMbIconWarning) == kIdYes;
}

void SetPreviewPanel() { SetFileDialogHook(EditGetPreviewHook(), EditGetPreviewTemplate()); }

// Set while "生成して保存" runs its picker: the map check already passed.
int g_mapCheckPassed = 0;

int SaveMapAs(WindowRef window, const char* pattern, int checked, const char* folder) {
  SetPreviewPanel();
  g_mapCheckPassed = checked;
  const int result = ShowMapFileDialog(window, "マップファイル", pattern, folder, kPickSave);
  g_mapCheckPassed = 0;
  return result;
}

}  // namespace

int ShowMapFileDialog(WindowRef window, const char* filterName, const char* pattern, const char* folder, int mode) {
  char path[kLastPathSize];
  const int save = mode != kPickOpenMap;
  if (!RunPicker(window, filterName, pattern, folder, save, path, sizeof path)) return 0;
  if (!save) {
    SetEditorLoadPath(FolderOf(path).c_str());
    return 1;
  }
  SetEditorSavePath(FolderOf(path).c_str());
  // A map file is what the game plays: like "生成して保存", it is written only after the map
  // check passed (a refusal shows the check's messages and writes nothing).
  if (ClassifyPickedFile(path) == kPickedMapFile && !g_mapCheckPassed && !EditRunMapCheckAuto(window)) return 0;
  return WriteEditorMapFile(window, path);
}

int ShowPlainFileDialog(WindowRef window, const char* filterName, const char* pattern, const char* folder, int mode) {
  char path[kLastPathSize];
  if (!RunPicker(window, filterName, pattern, folder, mode != 0, path, sizeof path)) return 0;
  if (mode == 0)
    SetEditorLoadPath(FolderOf(path).c_str());
  else
    SetEditorSavePath(FolderOf(path).c_str());
  return 1;
}

int ChooseUnderlayBitmap(WindowRef window) {
  return ShowPlainFileDialog(window, "下絵ファイル", "*.bmp", GetEditorLoadPath(), 0);
}

int ChooseEditorMapToOpen(WindowRef window, char* path, int size) {
  SetPreviewPanel();
  if (!ShowMapFileDialog(window, "マップファイル", "*.ozm;*.tmt", GetEditorLoadPath(), kPickOpenMap)) return 0;
  return SjisCopy(path, (size_t)size, GetLastFilePath());
}

int SaveEditorMapAs(WindowRef window, const char* pattern) { return SaveMapAs(window, pattern, 0, GetEditorSavePath()); }

// "生成して保存" makes a map for the game: its picker opens where the game's Open looks.
int SaveCheckedEditorMapAs(WindowRef window, const char* pattern) {
  return SaveMapAs(window, pattern, 1, GetEditorGameMapFolder());
}

int WriteEditorMapFile(WindowRef window, const char* path) {
  if (!path || !*path || !MapData::HasImage()) return 0;
  int ok;
  const int mapFile = ClassifyPickedFile(path) == kPickedMapFile;
  // A map file has no room for the three layers: the person is told before it is written, and
  // the map stays modified until they are saved in a working map.
  const int layersLost = mapFile && EditMapHasLayers();
  // A map file is for the game: one its loader would refuse is never written, whatever check
  // ran before.
  MapImageFault fault;
  if (mapFile && !GameTakesMapImage(&fault)) {
    ShowGameRefusesMap(window, fault);
    return 0;
  }
  if (layersLost && !AskToSaveWithoutLayers(window)) return 0;
  if (mapFile) {
    char title[kLastTitleSize], name[kLastTitleSize + 8];
    SplitFilePath(path, nullptr, 0, nullptr, 0, title, sizeof title, nullptr, 0);
    snprintf(name, sizeof name, "%s.bml", title);
    MapData::SetPictureName(0, name);
    snprintf(name, sizeof name, "%s.bms", title);
    MapData::SetPictureName(1, name);
    ok = MapData::SaveMapFile(window, path);
  } else {
    ok = MapData::SaveTempMap(window, path);
  }
  if (!ok) {
    ShowMapFileError(window, path, 22003);
    return 0;
  }
  SetEditorDocumentPath(path);
  MarkEditorDocumentSaved();
  if (layersLost) MarkEditorDocumentModified();
  return 1;
}
