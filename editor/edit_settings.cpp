// edit_settings.cpp -- the editor's settings file "OVEDIT.INI": the view keys, the folders of
// the pickers, the tool windows' layout, and the weapon-photograph folder that the editor reads
// from the game's settings file. Everything goes through the profile store (game/profile_store.h),
// so the Win32 build uses the private-profile functions and the native tests a real INI file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

}  // namespace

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
  char settings[kFolderSize + 16], value[kFolderSize];
  snprintf(settings, sizeof settings, "%s%s", GetProgramFolder(), kGameSettingsName);
  if (ReadProfileString(settings, kGameSettingsSection, "WeaponPath", value, sizeof value) > 0)
    SjisCopy(g_weaponPath, sizeof g_weaponPath, value);
  else
    SjisCopy(g_weaponPath, sizeof g_weaponPath, GetProgramFolder());
  return g_weaponPath;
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
    // A window that is already shown stays shown: its toggle would hide it.
    if (values[0] && window) {
      EditMoveWindow(window, values[1], values[2]);
      if (!EditIsWindowVisible(window)) EditorCommand(main, w.command, 0);
    }
    EditMoveWindow(window, values[1], values[2]);
  }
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
