// edit_pending_win32.cpp -- stand-ins for the editor's windows and dialogs that come later. Each
// keeps the interface its module will have and does the least that lets the editor start, open,
// edit and save maps; the module that implements one deletes its stand-in here (and its entry
// in InstallEditorPartHooks).
#include <windows.h>

#include "dialogs/file_pickers.h"
#include "editor/edit_label_dialogs_win32.h"
#include "editor/edit_main_win32.h"
#include "editor/edit_tools.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "graphics/string_table.h"

namespace {

// A tool window stand-in: a blank popup of the window's client size that hides itself when
// closed and answers WM_EDIT_REFRESH. Its slot is kept in the window's user data.
struct PlaceholderWindow {
  const char* className;
  const char* title;  // null: string `titleId`
  int titleId;
  int slot;
  int width, height;  // client size
};

const PlaceholderWindow kSiteCounts = {"AllSiteNum", nullptr, 5, kEditSiteCounts, 411, 242};
const PlaceholderWindow kTerrainInfo = {"TerInfoWinClass", "地形情報", 0, kEditTerrainInfo, 438, 314};
const PlaceholderWindow kTool = {"ToolWinClass", "ツール", 0, kEditToolWindow, 194, 180};
const PlaceholderWindow kPalette = {"MaskWinClass", "地形パレット", 0, kEditPalette, 192, 146};
const PlaceholderWindow kHq = {"HQWinClass", "HQ", 0, kEditHqWindow, 144, 144};

LRESULT CALLBACK PlaceholderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      const PlaceholderWindow* placeholder = static_cast<const PlaceholderWindow*>(create->lpCreateParams);
      SetWindowLongPtrA(window, GWLP_USERDATA, placeholder ? placeholder->slot : -1);
      // The tool window sets the tool state it starts with.
      if (placeholder && placeholder->slot == kEditToolWindow) ResetEditorTools();
      return 0;
    }
    case WM_CLOSE:
      ToggleEditorWindow((int)GetWindowLongPtrA(window, GWLP_USERDATA));
      return 0;
    case WM_EDIT_REFRESH:
      return 1;
    case WM_EDIT_PALETTEITEM:
      // The palette takes a picked item and leaves road mode.
      MapData::SetRoadMode(0);
      return 1;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int RegisterPlaceholder(HINSTANCE instance, const char* className) {
  WNDCLASSEXA c = {};
  c.cbSize = sizeof c;
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.lpfnWndProc = PlaceholderWndProc;
  c.hInstance = instance;
  c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  c.lpszClassName = className;
  return RegisterClassExA(&c) ? 1 : 0;
}

HWND CreatePlaceholder(HWND main, const PlaceholderWindow& placeholder) {
  char title[80];
  if (placeholder.title)
    lstrcpynA(title, placeholder.title, sizeof title);
  else
    LoadStringInto(placeholder.titleId, title, sizeof title);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  RECT frame = {0, 0, placeholder.width, placeholder.height};
  AdjustWindowRect(&frame, style, FALSE);
  return CreateWindowExA(WS_EX_TOOLWINDOW, placeholder.className, title, style, 0, 0, frame.right - frame.left,
                         frame.bottom - frame.top, main, nullptr, GetEditorInstance(),
                         const_cast<PlaceholderWindow*>(&placeholder));
}


}  // namespace

// Stand-ins of the tool windows (the site counts, the sample window, the tool window, the
// terrain palette, the HQ overview, the terrain information and its list): blank popups.
int RegisterSiteCountClass(HINSTANCE instance) { return RegisterPlaceholder(instance, kSiteCounts.className); }
int RegisterSampleClass(HINSTANCE instance) { return RegisterPlaceholder(instance, "SampleWinClass"); }
int RegisterToolWindowClass(HINSTANCE instance) { return RegisterPlaceholder(instance, kTool.className); }
int RegisterPaletteClass(HINSTANCE instance) { return RegisterPlaceholder(instance, kPalette.className); }
int RegisterHqClass(HINSTANCE instance) { return RegisterPlaceholder(instance, kHq.className); }
int RegisterTerrainInfoClass(HINSTANCE instance) { return RegisterPlaceholder(instance, kTerrainInfo.className); }
int RegisterTerrainListClass(HINSTANCE instance) { return RegisterPlaceholder(instance, "TerrainListWinClass"); }
HWND CreateSiteCountWindow(HWND main) { return CreatePlaceholder(main, kSiteCounts); }
HWND CreateTerrainInfoWindow(HWND main) { return CreatePlaceholder(main, kTerrainInfo); }
HWND CreateToolWindow(HWND main) { return CreatePlaceholder(main, kTool); }
HWND CreatePaletteWindow(HWND main) { return CreatePlaceholder(main, kPalette); }
HWND CreateHqWindow(HWND main) { return CreatePlaceholder(main, kHq); }

// The editor's dialogs; a stand-in of the tool window's pen display (nothing shown).
void InstallEditorPartHooks() {
  EditorPartHooks hooks = {};
  hooks.mapSettings = ShowMapSettingDialog;
  hooks.mapCheck = ShowMapCheckDialog;
  hooks.mapCheckAuto = ShowMapCheckAutoDialog;
  hooks.productWeapons = ShowProductWeaponEditDialog;
  hooks.siteLabelList = ShowSiteLabelListDialog;
  hooks.placeLabelList = ShowPlaceLabelListDialog;
  hooks.siteLabel = ShowSiteLabelDialog;
  hooks.placeLabel = ShowPlaceLabelDialog;
  hooks.about = ShowEditAboutDialog;
  hooks.previewHook = GetEditorPreviewHook;
  hooks.previewTemplate = kPreviewTemplate;
  SetEditorPartHooks(&hooks);
}

