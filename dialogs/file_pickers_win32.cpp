// file_pickers_win32.cpp -- the common file dialogs of the pickers and the preview panel that
// shows the selected map's picture, name, level, site counts and comment pages.
//
// Design notes:
//  1. The dialogs keep the working folder (OFN_NOCHANGEDIR): every file is opened by the full
//     path the dialog returns.
//  2. The panel is the child dialog of template 316 under the standard controls. Its own area
//     begins where the hidden static 1199 of the template was placed by the dialog (known at
//     CDN_INITDONE); everything the panel draws and moves is relative to that origin.
//  3. The list shows the comment page of the checked page radio; a repaint never changes it.
//  4. Pictures that are not among the program's files (the page radio images, the owner marks,
//     the level pictures) are simply left out: the panel still names and counts.
#include "dialogs/file_pickers_win32.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/file_pickers.h"
#include "game/map_data.h"
#include "game/map_preview.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"
#include "support/sjis_text.h"

namespace {

// Runs the Windows common Open and Save dialogs and drives the map preview panel shown inside
// them. RunCommonFileDialog fills the dialog structure and parks the caller's hook in globals,
// from which a relay passes messages on while the dialog is up. MapPreviewHookProc turns those
// messages into the panel's life: creation, placing of controls, loading the selected map,
// painting and release. Everything the panel knows sits in the single g_panel, so only one panel
// can be open at a time. Loading a map invalidates the panel, and painting also brings the comment
// page radios up to date.
const COLORREF kBlack = 0x02000000;
// The high byte 2 is the PALETTERGB form of a COLORREF: on a palette display GDI takes the nearest
// entry of the palette selected into the DC.
const COLORREF kWhite = 0x02FFFFFF;

// The hook and template of the dialog running now (RunCommonFileDialog).
LPOFNHOOKPROC g_relayHook = nullptr;
// Also decides how much the relay forwards: without a template only WM_NOTIFY goes through.
int g_relayTemplate = 0;

// The panel's state, from its creation to its destruction.
struct PanelState {
  int picture = 0;            // 0 terrain, 1 sites, 2 units
  // Client coordinates of the panel's own area, 0 until PlacePanelControls has measured them.
  int originX = 0, originY = 0;
  int placed = 0;             // the controls were moved into place
  int moveControls = 1;       // 0: the template's places are kept (the editor's panel)
  // An entry stays null when its resource is missing; OnPanelDestroy deletes the others.
  HBITMAP pageImages[5] = {};  // resources 107-111
  DibBitmap* marks = nullptr;   // "campMark.bmp"
  DibBitmap* levels = nullptr;  // "Maplevel.bmp"
  // The panel's own copy, allocated with the panel and zeroed whenever a file cannot be shown.
  MapPreview* preview = nullptr;
  // 0 means `preview` holds only zeros and must not be shown as a map.
  int havePreview = 0;
  char folder[MAX_PATH] = "";
};
PanelState g_panel;

// Windows calls this with no context of the caller, so the real hook is found through the globals.
// A hook given without a template gets notifications but no creation, paint or destroy messages,
// and so does not act as a panel.
UINT_PTR CALLBACK FileDialogHookRelay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_relayHook && (message == WM_NOTIFY || g_relayTemplate)) return g_relayHook(window, message, wParam, lParam);
  return 0;
}

// False for a missing path as well as for a folder, both of which a selection can name.
bool IsPlainFile(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Shifts panel coordinates to client coordinates; what is drawn or invalidated without it must add
// the origin itself.
RECT PanelRect(int left, int top, int right, int bottom) {
  RECT r = {g_panel.originX + left, g_panel.originY + top, g_panel.originX + right, g_panel.originY + bottom};
  return r;
}

void DrawPanelText(HDC dc, int left, int top, int right, int bottom, const char* text) {
  RECT r = PanelRect(left, top, right, bottom);
  DrawTextInRect(dc, &r, text, 12, 1, kBlack, DT_CENTER);
}

HBITMAP ShownPicture() {
  if (!g_panel.havePreview) return nullptr;
  // An index outside 0-2 falls back to the units picture. The bitmap still belongs to the
  // DibBitmap, so the painter does not delete the handle.
  DibBitmap* picture = g_panel.preview->pictures[g_panel.picture >= 0 && g_panel.picture < 3 ? g_panel.picture : 2];
  return picture ? (HBITMAP)picture->GetBitmap() : nullptr;
}

// Moves the controls to their places relative to the panel's origin (once).
void PlacePanelControls(HWND panel) {
  // Called at CDN_INITDONE and again by each paint; the flag makes the later calls do nothing, so
  // the controls are not moved repeatedly.
  if (g_panel.placed) return;
  HWND origin = GetDlgItem(panel, kPanelOrigin);
  if (origin) {
    RECT r;
    // The window rectangle is in screen coordinates and has to be converted before it can serve as
    // a client origin.
    GetWindowRect(origin, &r);
    POINT p = {r.left, r.top};
    ScreenToClient(panel, &p);
    g_panel.originX = p.x;
    g_panel.originY = p.y;
  }
  g_panel.placed = 1;
  // The origin is measured even when the controls stay put, because drawing depends on it.
  if (!g_panel.moveControls) return;
  const int x0 = g_panel.originX, y0 = g_panel.originY;
  int x = x0 + 166;
  for (int id = kPanelPictureImage; id <= kPanelPictureUnits; id++) {
    HWND radio = GetDlgItem(panel, id);
    if (!radio) continue;
    RECT r;
    GetWindowRect(radio, &r);
    SetWindowPos(radio, nullptr, x, y0 + 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Each radio starts where the one before it ends: if the first is 40 wide, the second goes to
    // x0 + 206. A missing radio leaves no gap.
    x += r.right - r.left;
  }
  if (HWND list = GetDlgItem(panel, kPanelCommentList))
    SetWindowPos(list, nullptr, x0 + 166, y0 + 78, 160, 80, SWP_NOZORDER | SWP_NOACTIVATE);
  // Page radios are 17 wide and 19 apart, so they start at 166, 185, 204, 223 and 242 with two
  // pixels between them.
  for (int k = 0; k < 5; k++)
    if (HWND radio = GetDlgItem(panel, kPanelCommentPage0 + k))
      SetWindowPos(radio, nullptr, x0 + 166 + 19 * k, y0 + 156, 17, 17, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowCommentPage(HWND panel, int page) {
  // Without a map the list is emptied, so no comment of an earlier selection stays behind.
  if (!g_panel.havePreview || page < 0 || page > 4) {
    FillMapCommentList(panel, "");
    return;
  }
  FillMapCommentList(panel, g_panel.preview->comments[page]);
}

void OnPanelCreate(HWND panel) {
  // Starts from defaults, which also undoes an earlier KeepPanelControlsInPlace.
  g_panel = PanelState();
  EnsureGameColours(panel);
  // Ticks the terrain radio to match `picture`, which the reset has just set to 0.
  CheckRadioButton(panel, kPanelPictureImage, kPanelPictureUnits, kPanelPictureImage);
  MapData::InitMapPreview();
  g_panel.preview = new MapPreview();
  memset(g_panel.preview, 0, sizeof *g_panel.preview);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int k = 0; k < 5; k++) {
    g_panel.pageImages[k] = LoadBitmapA(instance, MAKEINTRESOURCEA(107 + k));
    HWND radio = GetDlgItem(panel, kPanelCommentPage0 + k);
    // Without its image a radio keeps the look the template gave it.
    if (!radio || !g_panel.pageImages[k]) continue;
    // A button shows an image set with BM_SETIMAGE only when it has the bitmap style, so the style
    // is added first.
    SetWindowLongPtrA(radio, GWL_STYLE, GetWindowLongPtrA(radio, GWL_STYLE) | BS_BITMAP);
    SendMessageA(radio, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)g_panel.pageImages[k]);
  }
  g_panel.marks = LoadOptionalPicture("campMark.bmp");
  g_panel.levels = LoadOptionalPicture("Maplevel.bmp");
  CheckRadioButton(panel, kPanelCommentPage0, kPanelCommentPage0 + 4, kPanelCommentPage0);
}

void OnPanelDestroy() {
  // Both pictures may be null when they were not found; delete accepts that.
  delete g_panel.marks;
  delete g_panel.levels;
  for (HBITMAP& image : g_panel.pageImages) {
    if (image) DeleteObject(image);
    image = nullptr;
  }
  delete g_panel.preview;
  MapData::FreeMapPreview();
  // Leaves null pointers and havePreview 0, so a late LoadMapPreview returns at once.
  g_panel = PanelState();
}

void OnSelectionChange(HWND panel) {
  // The panel is a child of the common dialog, and the CDM_ messages must go to the dialog itself.
  HWND dialog = GetParent(panel);
  char fileName[MAX_PATH] = "", path[520] = "";
  SendMessageA(dialog, CDM_GETSPEC, sizeof fileName, (LPARAM)fileName);
  SendMessageA(dialog, CDM_GETFILEPATH, sizeof path, (LPARAM)path);
  // With no file name selected the panel keeps showing what it had.
  if (!fileName[0]) return;
  // A new map starts at its first comment page, so the ticked radio is reset to agree with the
  // list filled below.
  CheckRadioButton(panel, kPanelCommentPage0, kPanelCommentPage0 + 4, kPanelCommentPage0);
  LoadMapPreview(panel, path);
  ShowCommentPage(panel, 0);
}

void OnPanelCommand(HWND panel, int id) {
  if (id >= kPanelCommentPage0 && id <= kPanelCommentPage0 + 4) {
    ShowCommentPage(panel, id - kPanelCommentPage0);
  } else if (id >= kPanelPictureImage && id <= kPanelPictureUnits) {
    g_panel.picture = id - kPanelPictureImage;
    RECT frame = PanelRect(10, 30, 155, 176);
    // Only the picture frame is repainted, and without erasing, which would make the switch
    // flicker.
    InvalidateRect(panel, &frame, FALSE);
    UpdateWindow(panel);
  }
}

void PaintSiteTable(HDC dc) {
  const int x0 = g_panel.originX, y0 = g_panel.originY;
  DrawPanelText(dc, 346, 60, 394, 74, "建物数：");
  // The background is filled before the frame, rules and numbers, which it would otherwise cover.
  FillBox(dc, x0 + 346, y0 + 74, x0 + 492, y0 + 174, kWhite);
  DrawFrameBox(dc, x0 + 346, y0 + 74, x0 + 492, y0 + 174, kBlack);
  // Five rules each way give five columns and five rows after the headings; the outer frame closes
  // the last ones at x 492 and y 174.
  for (int i = 0; i < 5; i++) {
    DrawLine(dc, x0 + 392 + 20 * i, y0 + 74, x0 + 392 + 20 * i, y0 + 174, PS_SOLID, 1, kBlack);
    DrawLine(dc, x0 + 346, y0 + 94 + 16 * i, x0 + 492, y0 + 94 + 16 * i, PS_SOLID, 1, kBlack);
  }
  if (g_panel.marks) {
    // The bitmap is a strip of five marks of equal width: mark 2 is cut from x = 2 * w.
    int w = g_panel.marks->GetWidth() / 5, h = g_panel.marks->GetHeight();
    for (int i = 0; i < 5; i++)
      BlitBitmapPart(dc, x0 + 395 + 20 * i, y0 + 77, (HBITMAP)g_panel.marks->GetBitmap(), w * i, 0, w, h);
  }
  static const char* const kRows[5] = {"首　都", "都　市", "空　軍", "陸　軍", "海　軍"};
  for (int j = 0; j < 5; j++) {
    DrawPanelText(dc, 352, 97 + 16 * j, 388, 109 + 16 * j, kRows[j]);
    // Row names appear even without a map; only the numbers need one.
    if (!g_panel.havePreview) continue;
    for (int i = 0; i < 5; i++) {
      char count[16];
      // Column 0 asks for owner 1. Rows count up from kSiteCapital, so the site kinds must be
      // consecutive and in the order of kRows.
      snprintf(count, sizeof count, "%d", GetPreviewSiteCount(g_panel.preview, i + 1, kSiteCapital + j));
      int left, top, right, bottom;
      GetPreviewCountCell(i, j, &left, &top, &right, &bottom);
      DrawPanelText(dc, left, top, right, bottom, count);
    }
  }
}

}  // namespace

int RunCommonFileDialog(HWND owner, const FileDialogRequest* request, char* path, int size) {
  if (!request || !path || size <= 0) return 0;
  // Windows reads this buffer as the initial file name, so it has to start as an empty string.
  char file[MAX_PATH] = "";
  char folder[MAX_PATH];
  SjisCopy(folder, sizeof folder, request->initialFolder ? request->initialFolder : "");
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.hInstance = GetModuleHandleA(nullptr);
  dialog.lpstrFilter = request->filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  // A null folder leaves the starting place to Windows.
  dialog.lpstrInitialDir = folder[0] ? folder : nullptr;
  // Windows appends this to a name typed without an extension; null appends nothing.
  dialog.lpstrDefExt = request->defaultExtension;
  dialog.Flags = OFN_EXPLORER | OFN_NOTESTFILECREATE | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT |
                 OFN_NOCHANGEDIR;
  // A Save dialog that demanded an existing file could never save a new game.
  if (!request->save) dialog.Flags |= OFN_FILEMUSTEXIST;
  if (request->hook) {
    dialog.Flags |= OFN_ENABLEHOOK;
    dialog.lpfnHook = FileDialogHookRelay;
  }
  if (request->templateId) {
    dialog.Flags |= OFN_ENABLETEMPLATE;
    dialog.lpTemplateName = MAKEINTRESOURCEA(request->templateId);
  }
  // Set before the call because the messages arrive while it runs, and cleared after it. A second
  // dialog opened from inside the hook would overwrite them.
  g_relayHook = reinterpret_cast<LPOFNHOOKPROC>(request->hook);
  g_relayTemplate = request->templateId;
  BOOL chosen = request->save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
  g_relayHook = nullptr;
  g_relayTemplate = 0;
  // A cancel and a failure of the dialog both end here, with `path` untouched.
  if (!chosen) return 0;
  SjisCopy(path, (size_t)size, file);
  return 1;
}

UINT_PTR CALLBACK MapPreviewHookProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnPanelCreate(panel);
      return TRUE;
    case WM_NOTIFY: {
      const OFNOTIFYA* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
      // By now the dialog has laid out its controls, so the hidden static marks the final origin;
      // measuring earlier could give another place.
      if (notice->hdr.code == CDN_INITDONE) {
        PlacePanelControls(panel);
        InvalidateRect(panel, nullptr, TRUE);
      } else if (notice->hdr.code == CDN_FOLDERCHANGE) {
        SendMessageA(GetParent(panel), CDM_GETFOLDERPATH, sizeof g_panel.folder, (LPARAM)g_panel.folder);
      } else if (notice->hdr.code == CDN_SELCHANGE) {
        OnSelectionChange(panel);
      }
      // Zero accepts the notification, so the dialog goes on as usual, including when a file is
      // confirmed.
      return 0;
    }
    case WM_COMMAND:
      // Only the control id is looked at, not the notification code.
      OnPanelCommand(panel, LOWORD(wParam));
      return 0;
    case WM_PAINT:
      PaintMapPreviewPanel(panel);
      // The painter has already called BeginPaint and EndPaint, so TRUE keeps the dialog's default
      // procedure from handling the message again.
      return TRUE;
    case WM_DESTROY:
      OnPanelDestroy();
      return 0;
  }
  return 0;
}

void LoadMapPreview(HWND panel, const char* path) {
  // No panel is open, so there is nothing to load into or repaint.
  if (!g_panel.preview) return;
  const MapPreview* built = nullptr;
  // The tests run in order, so the map loader is tried only on a path that exists and is no
  // folder.
  if (path && IsPlainFile(path) && MapData::LoadMapPreview(panel, path, 0)) built = MapData::GetMapPreview();
  if (built) {
    *g_panel.preview = *built;
    g_panel.havePreview = 1;
  } else {
    // A file that is no map (or cannot be read) shows an empty panel, never the previous map.
    memset(g_panel.preview, 0, sizeof *g_panel.preview);
    g_panel.havePreview = 0;
  }
  // The width is simply larger than the panel, as Windows clips it; the area above the origin is
  // left alone.
  RECT area = PanelRect(0, 0, 2000, kPanelHeight);
  InvalidateRect(panel, &area, TRUE);
  // Paints at once, which also sets the page radios for the new map.
  UpdateWindow(panel);
}

void FillMapCommentList(HWND panel, const char* text) {
  HWND list = GetDlgItem(panel, kPanelCommentList);
  if (!list) return;
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  // Reads at most 512 bytes and stops at the first zero; null text gives no lines and leaves the
  // list empty.
  for (const std::string& line : SplitMapComment(text, text ? 512 : 0))
    SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line.c_str());
}

void PaintMapPreviewPanel(HWND panel) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(panel, &paint);
  // Makes sure the origin is known before anything is drawn relative to it.
  PlacePanelControls(panel);
  HPALETTE palette = GetGamePalette();
  // The palette must be selected and realized before drawing, since the text and line colours are
  // matched against it.
  HPALETTE old = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
  if (palette) RealizePalette(dc);
  const int x0 = g_panel.originX, y0 = g_panel.originY;
  char name[64];
  snprintf(name, sizeof name, "ﾏｯﾌﾟ名：%s", g_panel.havePreview ? g_panel.preview->name : "");
  DrawTextAt(dc, x0 + 10, y0 + 14, name, 12, 1, kBlack);
  DrawFrameBox(dc, x0 + 10, y0 + 30, x0 + 155, y0 + 175, kBlack);
  // The picture sits one pixel inside the frame: 144 pixels from x 11 end at 154, just before the
  // frame's edge at 155.
  if (HBITMAP picture = ShownPicture()) BlitBitmapPart(dc, x0 + 11, y0 + 31, picture, 0, 0, 144, 144);
  DrawPanelText(dc, 346, 36, 394, 50, "難易度：");
  if (g_panel.havePreview && ShownPicture()) {
    char level[kLevelNameSize];
    GetMapLevelName(g_panel.preview->level, level);
    DrawPanelText(dc, 394, 36, 442, 50, level);
    // The bitmap stacks ten level pictures, so only levels up to 9 have one. At a height of 16,
    // level 3 starts at y = 48.
    if (g_panel.levels && g_panel.preview->level <= 9) {
      int w = g_panel.levels->GetWidth(), h = g_panel.levels->GetHeight() / 10;
      BlitBitmapPart(dc, x0 + 442, y0 + 30, (HBITMAP)g_panel.levels->GetBitmap(), 0, h * g_panel.preview->level, w,
                     h);
    }
  }
  PaintSiteTable(dc);
  DrawPanelText(dc, 166, 30, 226, 42, "表示切替：");
  DrawPanelText(dc, 166, 64, 238, 76, "メッセージ：");
  // The old palette goes back before EndPaint releases the DC.
  if (old) SelectPalette(dc, old, FALSE);
  EndPaint(panel, &paint);
  const int savedGame = GetPreviewSavedGameFlag();
  // Without a map no bit is set, which disables the four nation pages.
  const int nations = g_panel.havePreview ? g_panel.preview->nationBits : 0;
  // Bit i stands for page i + 1: bits 0101 enable pages 1 and 3. Saved games disable all four, and
  // page 0 is not touched.
  for (int i = 0; i < 4; i++)
    EnableWindow(GetDlgItem(panel, kPanelCommentPage0 + 1 + i), !savedGame && (nations & (1 << i)));
  EnableWindow(GetDlgItem(panel, kPanelPictureUnits), TRUE);
}

// Null when no panel is open. The panel owns the object, so the pointer must not be kept past its
// destruction.
MapPreview* GetPanelPreview() { return g_panel.preview; }

// Has to be called after the panel's creation, which resets the flag, and before the controls are
// placed, which happens once.
void KeepPanelControlsInPlace() { g_panel.moveControls = 0; }

// The caller owns the returned picture and deletes it; null means the picture is left out.
DibBitmap* LoadOptionalPicture(const char* name) {
  const uint8_t* data = nullptr;
  size_t size = 0;
  // A file is opened by its full path in the program folder, whatever the working folder.
  std::string inFolder = std::string(GetProgramFolder()) + name;
  // A built-in resource wins over a file of the same name, and the disk is asked only when there
  // is none.
  const bool resource = PlatformFindBitmapResource(name, &data, &size) != 0;
  if (!resource && !DiskFileExists(inFolder.c_str())) return nullptr;
  DibBitmap* picture = new DibBitmap(resource ? name : inFolder.c_str());
  // A picture that was found but did not load is dropped, so callers need only test for null.
  if (!picture->IsValid()) {
    delete picture;
    return nullptr;
  }
  return picture;
}


void EnsureGameColours(HWND window) {
  // Looks at the colour table as raw bytes: a single nonzero byte means colours are already loaded
  // and they are kept. Only a table of all zeros brings in the terrain palette.
  const uint8_t* table = reinterpret_cast<const uint8_t*>(GetGameColorTable());
  for (size_t i = 0; i < 256 * sizeof(DibColor); i++)
    if (table[i]) return;
  LoadTerrainPalette(window);
}
