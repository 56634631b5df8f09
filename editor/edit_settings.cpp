// edit_settings.cpp -- the editor's settings file "OVEDIT.INI": the view keys, the folders of
// the pickers, the tool windows' layout (and their places on a first start), and the folders
// that the editor reads from the game's settings file (the weapon photographs, the maps).
// Everything goes through the profile store (game/profile_store.h), so the Win32 build uses the
// private-profile functions and the native tests a real INI file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/window_placement.h"  // ComputeFirstToolWindowPlace
#include "editor/edit_document.h"
#include "editor/edit_settings.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_windows.h"
#include "game/profile_store.h"
#include "graphics/program_folder.h"
#include "support/sjis_text.h"

namespace {

enum { kValueSize = 80, kFolderSize = 260 };

const char kEnvironSection[] = "Environ";
const char kFileSection[] = "FILE";
const char kWindowsSection[] = "Windows";
const char kGameSettingsName[] = "OVWIN.INI";
const char kGameSettingsSection[] = "Di dar Udizuza";

const EditorLayoutWindow kLayoutWindows[kEditorLayoutWindows] = {
    {kEditHqWindow, kCmdToggleHq, "HqWnd"},
    {kEditSiteCounts, kCmdToggleSiteCounts, "SiteWnd"},
    {kEditToolWindow, kCmdToggleTool, "ToolWnd"},
    {kEditPalette, kCmdTogglePalette, "MaskWnd"},
    {kEditTerrainInfo, kCmdToggleTerrainInfo, "TerrainWnd"},
};

char g_iniPath[kFolderSize + 16];
char g_loadPath[kFolderSize];
char g_savePath[kFolderSize];
char g_weaponPath[kFolderSize];
char g_gameMapFolder[kFolderSize + 8];

// A folder of section "FILE", or the program folder when the key is missing.
const char* ReadFolder(const char* key, char* out) {
  char value[kFolderSize];
  if (ReadProfileString(GetEditorIniPath(), kFileSection, key, value, sizeof value) > 0)
    SjisCopy(out, kFolderSize, value);
  else
    SjisCopy(out, kFolderSize, GetProgramFolder());
  return out;
}

void WriteFolder(const char* key, const char* folder) {
  WriteProfileString(GetEditorIniPath(), kFileSection, key, folder ? folder : "");
}

// The leading decimal number of `text` (optional blanks and sign); 0 with *ok 0 when none.
int ParseLeadingInt(const char* text, int* ok) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') p++;
  char* end = nullptr;
  long value = strtol(p, &end, 10);
  *ok = end != p;
  if (value > 0x7FFFFFFFL) value = 0x7FFFFFFFL;
  if (value < -0x7FFFFFFFL) value = -0x7FFFFFFFL;
  return (int)value;
}

// A key of the game's settings file (program folder + "OVWIN.INI"); 0 when it is missing or
// empty.
int ReadGameSetting(const char* key, char value[kFolderSize]) {
  char settings[kFolderSize + 16];
  snprintf(settings, sizeof settings, "%s%s", GetProgramFolder(), kGameSettingsName);
  return ReadProfileString(settings, kGameSettingsSection, key, value, kFolderSize) > 0;
}

// A folder as the settings name it: one with a drive or from a root as it is, a relative one
// taken from the program folder (never from wherever the program was started).
std::string InProgramFolder(const char* folder) {
  const bool drive = folder[0] && folder[1] == ':';
  const bool root = folder[0] == '\\' || folder[0] == '/';
  return drive || root ? std::string(folder) : std::string(GetProgramFolder()) + folder;
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
  return folder;
}

// 1 when "OVEDIT.INI" holds the place of any of the five tool windows: a layout was saved.
int HasSavedToolLayout() {
  for (const EditorLayoutWindow& w : kLayoutWindows) {
    char text[kValueSize];
    if (ReadProfileString(GetEditorIniPath(), kWindowsSection, w.key, text, sizeof text) > 0) return 1;
  }
  return 0;
}

// The windows a first start shows, in the order they are placed: the palette, the tool window.
const EditorLayoutWindow* const kFirstUseWindows[] = {&kLayoutWindows[3], &kLayoutWindows[2]};

int IsFirstUseWindow(const EditorLayoutWindow& w) {
  for (const EditorLayoutWindow* first : kFirstUseWindows)
    if (first == &w) return 1;
  return 0;
}

// Shows the palette and the tool window beside the map view (the main window's client area,
// which the view fills), apart from each other, through their toggle commands so that the menu
// and the tool window's buttons follow.
void ShowToolWindowsForFirstUse(WindowRef main) {
  PixelRect view, screen;
  const int known = EditGetClientRectOnScreen(main, &view) && EditGetWorkArea(main, &screen);
  const int count = (int)(sizeof kFirstUseWindows / sizeof kFirstUseWindows[0]);
  int sizes[kEditorLayoutWindows][2] = {}, places[kEditorLayoutWindows][2] = {};
  for (int i = 0; i < count; i++) {
    PixelRect outer;
    EditGetWindowRect(GetEditorWindow(kFirstUseWindows[i]->slot), &outer);
    sizes[i][0] = outer.Width();
    sizes[i][1] = outer.Height();
  }
  if (known) ComputeFirstUseToolPlaces(view, screen, sizes, count, places);
  for (int i = 0; i < count; i++) {
    WindowRef window = GetEditorWindow(kFirstUseWindows[i]->slot);
    if (!window) continue;
    if (known) EditMoveWindow(window, places[i][0], places[i][1]);
    if (!EditIsWindowVisible(window)) EditorCommand(main, kFirstUseWindows[i]->command, 0);
  }
}

// Places windows of `sizes` one under the other in `area` (ComputeFirstToolWindowPlace, the
// game's first places); 1 when every one lies inside the area, apart from the others (the
// game's places fall back to the area's corner when a column has no room left).
int PlaceInArea(const PixelRect& area, const int sizes[][2], int count, int places[][2]) {
  PixelRect taken[kEditorLayoutWindows];
  for (int i = 0; i < count; i++) {
    int x = 0, y = 0;
    ComputeFirstToolWindowPlace(area, sizes[i][0], sizes[i][1], taken, i, &x, &y);
    places[i][0] = x;
    places[i][1] = y;
    taken[i] = PixelRect(x, y, x + sizes[i][0], y + sizes[i][1]);
    if (!taken[i].IsInside(area)) return 0;
    for (int j = 0; j < i; j++)
      if (taken[i].left < taken[j].right && taken[j].left < taken[i].right && taken[i].top < taken[j].bottom &&
          taken[j].top < taken[i].bottom)
        return 0;
  }
  return 1;
}

}  // namespace

void ComputeFirstUseToolPlaces(const PixelRect& view, const PixelRect& screen, const int sizes[][2], int count,
                               int places[][2]) {
  if (count > kEditorLayoutWindows) count = kEditorLayoutWindows;
  int widest = 0;
  for (int i = 0; i < count; i++) widest = std::max(widest, sizes[i][0]);
  const int top = std::max(view.top, screen.top);
  // Beside the view: the column right of it, then the column left of it, each as wide as the
  // widest window and within the screen.
  const PixelRect beside[2] = {
      PixelRect(view.right, top, std::min(screen.right, view.right + widest), screen.bottom),
      PixelRect(std::max(screen.left, view.left - widest), top, view.left, screen.bottom),
  };
  for (const PixelRect& area : beside)
    if (area.Width() >= widest && PlaceInArea(area, sizes, count, places)) return;
  // No room beside it: over the view's right-hand side, as the game places its tool windows.
  const PixelRect over = view.Intersection(screen).Width() > 0 ? view.Intersection(screen) : screen;
  PlaceInArea(over, sizes, count, places);
}

const char* GetEditorIniPath() {
  snprintf(g_iniPath, sizeof g_iniPath, "%sOVEDIT.INI", GetProgramFolder());
  return g_iniPath;
}

int ReadEditorEnvironInt(const char* key, int fallback) {
  char value[kValueSize];
  if (ReadProfileString(GetEditorIniPath(), kEnvironSection, key, value, sizeof value) <= 0) return fallback;
  int ok = 0;
  int number = ParseLeadingInt(value, &ok);
  return ok ? number : fallback;
}

void WriteEditorEnvironInt(const char* key, int value) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  WriteProfileString(GetEditorIniPath(), kEnvironSection, key, text);
}

const char* GetEditorLoadPath() { return ReadFolder("LoadPath", g_loadPath); }
const char* GetEditorSavePath() { return ReadFolder("SavePath", g_savePath); }
void SetEditorLoadPath(const char* folder) { WriteFolder("LoadPath", folder); }
void SetEditorSavePath(const char* folder) { WriteFolder("SavePath", folder); }

const char* GetEditorWeaponPath() {
  char value[kFolderSize];
  if (ReadGameSetting("WeaponPath", value))
    SjisCopy(g_weaponPath, sizeof g_weaponPath, InProgramFolder(value).c_str());
  else
    SjisCopy(g_weaponPath, sizeof g_weaponPath, GetProgramFolder());
  return g_weaponPath;
}

const char* GetEditorGameMapFolder() {
  char value[kFolderSize];
  std::string folder;
  if (ReadGameSetting("MapFilePath", value)) {
    folder = WithSeparator(InProgramFolder(value));
  } else if (ReadGameSetting("CDROMDrive", value)) {
    folder = WithSeparator(InProgramFolder(value)) + "map\\";
  } else {
    folder = std::string(GetProgramFolder()) + "map\\";
  }
  SjisCopy(g_gameMapFolder, sizeof g_gameMapFolder, folder.c_str());
  return g_gameMapFolder;
}

int ParseEditorWindowEntry(const char* text, int values[4]) {
  for (int i = 0; i < 4; i++) values[i] = 0;
  if (!text) return 0;
  int count = 0;
  const char* p = text;
  while (count < 4) {
    int ok = 0;
    values[count] = ParseLeadingInt(p, &ok);
    if (!ok) values[count] = 0;
    count++;
    const char* comma = strchr(p, ',');
    if (!comma) break;
    p = comma + 1;
  }
  return count;
}

const EditorLayoutWindow* GetEditorLayoutWindows() { return kLayoutWindows; }

void RestoreEditorLayout() {
  WindowRef main = GetEditorWindow(kEditMainWindow);
  if (!main) return;
  const int firstUse = !HasSavedToolLayout();
  EditorCommand(main, ReadEditorEnvironInt("HexSize", 0) == 0 ? kCmdHexSize32 : kCmdHexSize16, 0);
  EditorCommand(main, kCmdHexFrame, ReadEditorEnvironInt("HexFrame", 0) == 0 ? 1 : 2);
  const int drawKind = ReadEditorEnvironInt("DrawKind", 0);
  if (drawKind >= 0 && drawKind <= 5) EditorCommand(main, kCmdDrawKindFirst + drawKind, 0);
  EditorCommand(main, ReadEditorEnvironInt("PenKind", 0) == 0 ? kCmdPenSingle : kCmdPenMega, 0);
  for (const EditorLayoutWindow& w : kLayoutWindows) {
    char text[kValueSize];
    int values[4];
    ReadProfileString(GetEditorIniPath(), kWindowsSection, w.key, text, sizeof text);
    ParseEditorWindowEntry(text, values);
    WindowRef window = GetEditorWindow(w.slot);
    // On a first start the palette and the tool window are placed below: a move to the
    // screen's corner first would only race that place (Wine may apply the older move last).
    if (firstUse && IsFirstUseWindow(w)) continue;
    // A window that is already shown stays shown: its toggle would hide it.
    if (values[0] && window) {
      EditMoveWindow(window, values[1], values[2]);
      if (!EditIsWindowVisible(window)) EditorCommand(main, w.command, 0);
    }
    EditMoveWindow(window, values[1], values[2]);
  }
  // A first start (no window was ever placed): the palette and the tool window, without which
  // nothing can be painted, open beside the map view.
  if (firstUse) ShowToolWindowsForFirstUse(main);
}

void SaveEditorLayout() {
  for (const EditorLayoutWindow& w : kLayoutWindows) {
    int visible = 0, left = 0, top = 0;
    if (WindowRef window = GetEditorWindow(w.slot)) {
      visible = EditIsWindowVisible(window) ? 1 : 0;
      EditGetWindowOrigin(window, &left, &top);
      left = (int16_t)left;
      top = (int16_t)top;
    }
    char text[kValueSize];
    snprintf(text, sizeof text, "%d,%d,%d,%d", visible, left, top, 0);
    WriteProfileString(GetEditorIniPath(), kWindowsSection, w.key, text);
  }
}
