// edit_document.cpp -- the editor's document, its close prompt, its saves and the command table.
#include "editor/edit_document.h"

#include <cstdio>
#include <string>

#include "dialogs/file_pickers.h"
#include "editor/edit_map_buffer.h"
#include "editor/edit_pickers.h"
#include "editor/edit_settings.h"
#include "editor/edit_tools.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_undo.h"
#include "editor/edit_weapon_csv.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "graphics/string_table.h"
#include "support/disk_file.h"

namespace {

enum {
  kStringTitle = 1,
  kStringExitQuestion = 16,  // "Orvanta マップエディタを終了します。よろしいですか？"
  kStringSaveQuestion = 17,  // "マップをセーブしますか？"
  // The palette's radio buttons span this id range; checking one through EditCheckRadio covers the
  // whole range.
  kPaletteRadioFirst = 2000,
  kPaletteRadioLast = 2036,
};

// The tool windows hidden by a close, in this order.
const int kClosedToolWindows[] = {kEditHqWindow, kEditSiteCounts, kEditTerrainInfo, kEditToolWindow, kEditPalette};

// Toggling a view that is already shown would hide it, hence the test first.
void ShowMapView() {
  if (!IsEditorWindowShown(kEditMapView)) ToggleEditorWindow(kEditMapView);
}

// The pen a fresh document starts with: plain terrain without owner, its palette button checked.
void ResetPenForDocument() {
  SetPenTerrain(kTerrainPlain);
  SetPenOwner(0);
  EditCheckRadio(GetEditorWindow(kEditPalette), kPaletteRadioFirst, kPaletteRadioLast, kPaletteFirstButton);
}

// After an undo or redo: the view redrawn, the site counts and the HQ overview refreshed.
void RefreshViewsAfterRestore() {
  SendEditorMessage(kEditMapView, WM_EDIT_REDRAW, 0, 0);
  RefreshEditorCountWindows();
}

// Asks whether a titled ".ozm" document may be saved as the ".tmt" beside it; that path, or ""
// when the answer was No.
std::string AskTemporaryMapPath(WindowRef main, const char* path) {
  char drive[kLastDriveSize], folder[kLastFolderSize], title[kLastTitleSize];
  SplitFilePath(path, drive, sizeof drive, folder, sizeof folder, title, sizeof title, nullptr, 0);
  const std::string name = std::string(title) + ".tmt";
  // For "C:\maps\isle.ozm" the name becomes "isle.tmt" and the target "C:\maps\isle.tmt"; the
  // question below shows the name without its folder.
  const std::string target = std::string(drive) + folder + name;
  char question[kLastTitleSize + 80];
  // The wording depends on whether the target exists already: an overwrite question, or a notice
  // that the file will be saved under that name.
  snprintf(question, sizeof question,
           DiskFileExists(target.c_str()) ? "%sファイルに上書き保存してもいいですか？" : "%sファイルとして保存します。",
           name.c_str());
  if (ShowMessageBox(main, question, "上書き保存", kMbYesNo) == kIdNo) return "";
  return target;
}

// The document is closed before the exit question, so No at that question leaves the editor
// running without a document. The result is 1 on each path, because the command counts as handled
// even when the user backs out.
int ExitEditor(WindowRef main) {
  if (!CloseEditorDocument(main)) return 1;
  if (EditShowTitledMessage(main, kStringExitQuestion, kMbYesNo) != kIdNo) EditDestroyWindow(main);
  return 1;
}

// The picker runs before the close, so cancelling it leaves the current document untouched and
// asks no save question.
int OpenCommand(WindowRef main, int convert) {
  char path[kLastPathSize];
  if (!ChooseEditorMapToOpen(main, path, sizeof path)) return 1;
  if (!CloseEditorDocument(main)) return 1;  // the chosen file is not loaded
  OpenEditorDocumentFile(main, path, convert);
  return 1;
}

int UndoOrRedoCommand(WindowRef main, int redo) {
  // Only a restore that took place marks the document and refreshes the views; with nothing to
  // undo or redo the document state stays as it was.
  if (redo ? RedoEdit(main) : UndoEdit(main)) {
    MarkEditorDocumentModified();
    RefreshViewsAfterRestore();
  }
  return 1;
}

int GenerateCommand(WindowRef main) {
  if (!IsEditorDocumentOpen()) return 1;
  // Older undo steps are dropped, then the map as it stands before generating becomes the one
  // state to go back to. The snapshot must come before GenerateGraphicsLayers, which overwrites
  // the layers.
  ClearUndoRedo(main);
  SaveUndoSnapshot(main);
  MarkEditorDocumentModified();
  GenerateGraphicsLayers();
  SendEditorMessage(kEditMapView, WM_EDIT_REDRAW, 0, 0);
  return 1;
}

int GenerateAndSaveCommand(WindowRef main) {
  // The save dialog opens only when the automatic check returns nonzero; without a document the
  // check is not run at all.
  if (IsEditorDocumentOpen() && EditRunMapCheckAuto(main)) SaveCheckedEditorMapAs(main, "*.ozm");
  return 1;
}

int UnderlayCommand(WindowRef main) {
  if (ChooseUnderlayBitmap(main)) NewEditorDocumentOnUnderlay(main, GetLastFilePath());
  return 1;
}

}  // namespace

int EditShowTitledMessage(WindowRef window, int id, unsigned type) {
  char text[80], caption[80];
  LoadStringInto(id, text, sizeof text);
  LoadStringInto(kStringTitle, caption, sizeof caption);
  return ShowMessageBox(window, text, caption, type);
}

void StartEditorSession(WindowRef main) {
  // Clearing the state first makes CloseEditorDocument skip its save question, so at start-up it
  // just greys the menus and hides the windows.
  MarkDocumentClosed();
  CloseEditorDocument(main);
  ClearUndoRedo(main);
}

void EndEditorSession(WindowRef main) { ClearUndoRedo(main); }

int CloseEditorDocument(WindowRef main) {
  // An untitled document asks even when unmodified, a titled one only after a change.
  if (IsEditorDocumentOpen() && (IsEditorDocumentUntitled() || IsEditorDocumentModified())) {
    // No discards the changes and goes on closing. Yes with a cancelled or failed save returns
    // here, before a menu or window has been touched, so the document stays usable.
    if (EditShowTitledMessage(main, kStringSaveQuestion, kMbYesNo) == kIdYes && !SaveEditorDocument(main, 1)) return 0;
  }
  SetDocumentMenus(main, 0);
  // The layout is saved before the windows are hidden, and only while the map view is shown. A
  // close with the view already hidden therefore leaves the stored layout alone.
  if (IsEditorWindowShown(kEditMapView)) {
    SaveEditorLayout();
    EditShowWindow(GetEditorWindow(kEditMapView), 0);
  }
  // The shown test keeps the toggle from opening a tool window that was hidden already.
  for (int slot : kClosedToolWindows)
    if (IsEditorWindowShown(slot)) ToggleEditorWindow(slot);
  MarkDocumentClosed();
  return 1;
}

// The new map must be in MapData before this call, since the redraw below shows it. The untitled
// flag and the path are left to the callers, which set them afterwards.
void OpenEditorViews(WindowRef main) {
  SetDocumentMenus(main, 1);
  if (GetEditorWindow(kEditMapView)) {
    // The undo steps belong to the previous map and must not be restored into the new one.
    ClearUndoRedo(main);
    RestoreEditorLayout();
    SendEditorMessage(kEditMapView, WM_EDIT_RESETDOC, 0, 0);
    SendEditorMessage(kEditMapView, WM_EDIT_REDRAW, 0, 0);
    ResetPenForDocument();
    ShowMapView();
  }
  SetEditorDocumentOpen(1);
}

void NewEditorDocument(WindowRef main) {
  if (!CloseEditorDocument(main)) return;
  MapData::NewMap(kTerrainSea);
  OpenEditorViews(main);
  // Set after the views are open, because OpenEditorViews marks the document open but does not say
  // whether it has a file.
  SetEditorDocumentUntitled(1);
}

void NewEditorDocumentOnUnderlay(WindowRef main, const char* path) {
  if (!CloseEditorDocument(main)) return;
  SetDocumentMenus(main, 1);
  // Terrain 0 is what EditDrawHex paints with the underlay, so the whole picture shows until
  // terrain is drawn over it.
  MapData::NewMap(kTerrainBlocked);
  if (GetEditorWindow(kEditMapView)) {
    ClearUndoRedo(main);
    RestoreEditorLayout();
    // Takes the place of the WM_EDIT_RESETDOC that OpenEditorViews sends; the picture is sent
    // before the redraw so that the redraw can show it.
    SendEditorMessage(kEditMapView, WM_EDIT_LOADUNDERLAY, 0, reinterpret_cast<intptr_t>(path));
    ResetPenForDocument();
    SendEditorMessage(kEditMapView, WM_EDIT_REDRAW, 0, 0);
    ShowMapView();
  }
  SetEditorDocumentOpen(1);
  SetEditorDocumentUntitled(1);
}

int OpenEditorDocumentFile(WindowRef main, const char* path, int convert) {
  const int mapFile = ClassifyPickedFile(path) == kPickedMapFile;
  // The file kind decides which magic is expected, and both the converting loader and the probe
  // below are given it.
  const int magic = mapFile ? kMagicMap : kMagicTempMap;
  const int loaded = convert ? EditLoadMapConverting(main, path, magic)
                             : mapFile ? EditLoadMapFile(main, path) : EditLoadTempMap(main, path);
  if (!loaded) {
    // The file is probed for a reason only after loading has failed; when the probe returns 0,
    // code 22002 is shown instead.
    int reason = EditProbeMapFile(path, magic);
    ShowMapFileError(main, path, reason ? reason : 22002);
    return 0;
  }
  OpenEditorViews(main);
  SetEditorDocumentUntitled(0);
  SetEditorDocumentPath(path);
  if (convert) MarkEditorDocumentModified();  // the converted map is no longer the file's
  char drive[kLastDriveSize], folder[kLastFolderSize];
  // The folder becomes the load path: "C:\maps\isle.tmt" leaves "C:\maps\".
  SplitFilePath(path, drive, sizeof drive, folder, sizeof folder, nullptr, 0, nullptr, 0);
  SetEditorLoadPath((std::string(drive) + folder).c_str());
  return 1;
}

int SaveEditorDocument(WindowRef main, int temporaryMap) {
  if (!IsEditorDocumentOpen()) return 0;
  const char* path = GetEditorDocumentPath();
  // A document with its own path is written there whatever temporaryMap says; the flag matters
  // only for the dialog's filter at the end.
  if (!IsEditorDocumentUntitled() && path[0]) {
    std::string target = path;
    if (ClassifyPickedFile(path) == kPickedMapFile) {
      target = AskTemporaryMapPath(main, path);
      // An empty target means the user answered No; returning 0 also stops a close that asked for
      // this save.
      if (target.empty()) return 0;
      // The next save sees the ".tmt" path, which is not classified as a map file, and so writes
      // without asking again.
      SetEditorDocumentPath(target.c_str());
    }
    return WriteEditorMapFile(main, target.c_str());
  }
  return SaveEditorMapAs(main, temporaryMap ? "*.tmt" : "*.ozm");
}

int EditorCommand(WindowRef main, int id, intptr_t lParam) {
  // Draw-kind commands have consecutive ids: kCmdDrawKindFirst sends kind 0 and the last one sends
  // kDrawLabel. New kinds must keep both ranges in step.
  if (id >= kCmdDrawKindFirst && id <= kCmdDrawKindFirst + kDrawLabel) {
    SendEditorMessage(kEditMapView, WM_EDIT_DRAWKIND, (uintptr_t)(id - kCmdDrawKindFirst), 0);
    return 1;
  }
  // A known command returns 1 even when the user cancels it or it has nothing to do; 0 means only
  // that the id is not handled here.
  switch (id) {
    case kCmdNew: NewEditorDocument(main); return 1;
    case kCmdOpen: return OpenCommand(main, 0);
    case kCmdOpenConverting: return OpenCommand(main, 1);
    case kCmdClose: CloseEditorDocument(main); return 1;
    // The flag 1 sends an untitled document to the "*.tmt" dialog; in this table "*.ozm" is
    // reached through kCmdGenerateAndSave.
    case kCmdSave: SaveEditorDocument(main, 1); return 1;
    case kCmdSaveAs:
      if (IsEditorDocumentOpen()) SaveEditorMapAs(main, "*.tmt");
      return 1;
    case kCmdExit: return ExitEditor(main);
    case kCmdUndo: return UndoOrRedoCommand(main, 0);
    case kCmdRedo: return UndoOrRedoCommand(main, 1);
    case kCmdMapSettings: EditRunMapSettings(main); return 1;
    case kCmdMapCheck: EditRunMapCheck(main); return 1;
    case kCmdToggleHq: ToggleEditorWindow(kEditHqWindow); return 1;
    case kCmdToggleTool: ToggleEditorWindow(kEditToolWindow); return 1;
    case kCmdToggleSiteCounts: ToggleEditorWindow(kEditSiteCounts); return 1;
    case kCmdToggleSample: ToggleEditorWindow(kEditSampleWindow); return 1;
    case kCmdToggleView: ToggleEditorWindow(kEditMapView); return 1;
    case kCmdTogglePalette: ToggleEditorWindow(kEditPalette); return 1;
    case kCmdToggleTerrainInfo: ToggleEditorWindow(kEditTerrainInfo); return 1;
    case kCmdHexSize32: SendEditorMessage(kEditMapView, WM_EDIT_HEXSIZE, 32, 0); return 1;
    case kCmdHexSize16: SendEditorMessage(kEditMapView, WM_EDIT_HEXSIZE, 16, 0); return 1;
    case kCmdAbout: EditRunAbout(main); return 1;
    // The caller's lParam is handed on unchanged, unlike the neighbouring commands, which send
    // fixed values.
    case kCmdHexFrame: SendEditorMessage(kEditMapView, WM_EDIT_HEXFRAME, 0, lParam); return 1;
    case kCmdPenSingle: SendEditorMessage(kEditMapView, WM_EDIT_PENKIND, 0, 0); return 1;
    case kCmdPenMega: SendEditorMessage(kEditMapView, WM_EDIT_PENKIND, 1, 0); return 1;
    case kCmdGenerate: return GenerateCommand(main);
    case kCmdProductWeapons: EditRunProductWeapons(main, 0); return 1;
    case kCmdGenerateAndSave: return GenerateAndSaveCommand(main);
    case kCmdOpenUnderlay: return UnderlayCommand(main);
    case kCmdSiteLabels: EditRunSiteLabelList(main); return 1;
    case kCmdPlaceLabels: EditRunPlaceLabelList(main); return 1;
    case kCmdExportWeaponCsv: ExportWeaponCsv(); return 1;
    default: return 0;
  }
}
