// edit_weapon_detail_win32.cpp -- the weapon detail dialog (185): one catalogue weapon drawn
// once into a 448 x 300 canvas (panel, photograph, flag, class icon, texts, value bars) and
// copied on every paint; button 1040 switches to the weapon it transforms into and back. The
// page's contents are edit_weapon_detail.h's.
#include <windows.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "editor/edit_main_win32.h"
#include "editor/edit_map_buffer.h"
#include "editor/edit_settings.h"
#include "editor/edit_weapon_detail.h"
#include "graphics/blitters.h"
#include "graphics/dib_bitmap.h"
#include "graphics/gdi_helpers.h"
#include "support/disk_file.h"

namespace {

// Runs a modal dialog around a WeaponDetailState on the opener's stack; its address arrives as the
// dialog parameter and is kept in GWLP_USERDATA for later messages. DrawWeaponPage rebuilds the
// canvas from nothing when the shown weapon changes, in layers: grey fill, panel, photograph,
// pictures, texts, so a later layer covers an earlier one. GDI calls and direct pixel writes go to
// the same bitmap memory, and the flushes keep them in order. The state owns the canvas, which is
// freed before a redraw and on WM_DESTROY.
enum {
  kWeaponDetailDialog = 185,
  kCtlTransform = 1040,
  kPanelX = 10,
  kPanelKey = 255,
  kPhotoLeft = 10,  // the photograph's frame in the panel
  kPhotoTop = 2,
  kPhotoWidth = 220,
  kPhotoHeight = 54,
  kPhotoKey = 0,
  kFlagX = 296,
  kFlagY = 14,
  kClassIconX = 100,
  kClassIconY = 60,
  kClassIconBackground = 248,  // palette index behind the class icon's figure
  kFontHeight = 12,
};

const COLORREF kGreyBackground = RGB(191, 191, 191);
// The high byte 2 is the PALETTERGB form of a COLORREF: GDI takes the nearest colour of the
// logical palette selected in the DC. The low three bytes are blue, green, red, so 0x02FF0000
// below is pure blue.
const COLORREF kTextBlack = 0x02000000;
const COLORREF kTextBlue = 0x02FF0000;

struct WeaponDetailState {
  int base;     // the weapon the dialog opened with
  int shown;    // the weapon on the page
  DibBitmap* canvas;
};

// A missing table and an index outside 0 to kWeaponCount - 1 both give null, so callers have one
// test to make.
const WeaponRecord* Weapon(int index) {
  const WeaponRecord* table = EditGetWeaponTable();
  return table && index >= 0 && index < kWeaponCount ? &table[index] : nullptr;
}

// A bitmap resource of the program as a DibBitmap, or null when it has none.
std::unique_ptr<DibBitmap> LoadResourceDib(int id) {
  char name[16];
  // "#185" is how Win32 spells an integer resource id as a string. The longest int needs 13 bytes
  // with '#', sign and null.
  wsprintfA(name, "#%d", id);
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!PlatformFindBitmapResource(name, &data, &size)) return nullptr;
  std::unique_ptr<DibBitmap> dib(new (std::nothrow) DibBitmap());
  if (!dib || !dib->LoadFromMemory(data, size, name)) return nullptr;
  return dib;
}

// The photograph drawn with its clear pixels left out, scaled down (never up) to fit its frame
// and centred in it.
void DrawPhoto(DibBitmap* canvas, DibBitmap* photo) {
  const int w = photo->GetWidth(), h = photo->GetHeight();
  if (w <= 0 || h <= 0) return;
  int outW = w, outH = h;
  if (outW > kPhotoWidth || outH > kPhotoHeight) {
    // Cross-multiplied comparison of the two aspect ratios, without fractions. A 440 x 100
    // photograph gives 23760 > 22000, so the width limits it: 220 x 50. A 300 x 200 one gives
    // 16200 against 44000, so the height does: 81 x 54. An extremely flat picture can round to
    // height 0; the loops then draw nothing and their divisions are not reached.
    if (w * kPhotoHeight > h * kPhotoWidth) {
      outW = kPhotoWidth;
      outH = h * kPhotoWidth / w;
    } else {
      outH = kPhotoHeight;
      outW = w * kPhotoHeight / h;
    }
  }
  // Half of the unused room goes before the picture: 81 x 54 starts at x = 10 + 10 + 139 / 2 = 89,
  // y = 2.
  const int x0 = kPanelX + kPhotoLeft + (kPhotoWidth - outW) / 2;
  const int y0 = kPhotoTop + (kPhotoHeight - outH) / 2;
  for (int y = 0; y < outH; y++)
    for (int x = 0; x < outW; x++) {
      // Nearest-pixel sampling. The division rounds down, so the last column, (outW - 1) * w /
      // outW, still lies inside the source.
      const uint8_t* from = photo->GetPixelAddress(x * w / outW, y * h / outH);
      uint8_t* to = canvas->GetPixelAddress(x0 + x, y0 + y);
      // Palette indices are copied unchanged; the photograph's own colour table is not consulted,
      // so its colours come from the canvas's table.
      if (from && to && *from != kPhotoKey) *to = *from;
    }
}

void DrawTexts(HDC dc, const WeaponRecord& weapon) {
  for (const WeaponDetailText& t : BuildWeaponDetailTexts(weapon)) {
    RECT r = {t.left, t.top, t.right, t.bottom};
    const UINT align = t.align == kDetailRight ? DT_RIGHT : t.align == kDetailCentre ? DT_CENTER : DT_LEFT;
    // DT_NOPREFIX keeps an '&' in a text as a character instead of underlining the letter after
    // it.
    DrawTextInRect(dc, &r, t.text.c_str(), kFontHeight, 0, t.blue ? kTextBlue : kTextBlack, align | DT_NOPREFIX);
  }
}

void DrawPictures(HDC dc, const WeaponRecord& weapon, const DibColor* colours) {
  HINSTANCE instance = GetEditorInstance();
  // Id 0 means the weapon has no such picture; a bitmap that fails to load is skipped the same
  // way, and the rest of the page is still drawn.
  if (int id = GetWeaponDetailFlagBitmap(weapon)) {
    if (HBITMAP flag = LoadBitmapA(instance, MAKEINTRESOURCEA(id))) {
      BITMAP info;
      GetObjectA(flag, sizeof info, &info);
      BlitBitmapPart(dc, kFlagX, kFlagY, flag, 0, 0, info.bmWidth, info.bmHeight);
      DeleteObject(flag);
    }
  }
  if (int id = GetWeaponDetailClassBitmap(weapon)) {
    if (HBITMAP icon = LoadBitmapA(instance, MAKEINTRESOURCEA(id))) {
      // Looked up in the panel's table, which the canvas also uses. Without a panel the table is
      // zeroed and this colour is black.
      const DibColor& c = colours[kClassIconBackground];
      DrawBitmapAt(dc, kClassIconX, kClassIconY, icon, RGB(c.red, c.green, c.blue), GetSysColor(COLOR_WINDOW));
      DeleteObject(icon);
    }
  }
  // One sheet serves all the bars, so it is loaded once; bar.column and bar.row are pixel offsets
  // of a 16 x 16 piece in it.
  if (HBITMAP bars = LoadBitmapA(instance, MAKEINTRESOURCEA(kWeaponDetailBars))) {
    for (const WeaponDetailBar& bar : BuildWeaponDetailBars(weapon)) {
      BlitBitmapPart(dc, bar.x + 23, bar.y, bars, bar.column, bar.row, 16, 16);
      char value[8];
      // Pads to two characters, so "7" becomes " 7" and lines up with two-digit values.
      wsprintfA(value, "%2s", bar.value.c_str());
      // Transparent mode keeps the text from painting a box behind itself. The old mode is
      // restored because DrawTexts uses the same DC next.
      const int oldMode = SetBkMode(dc, TRANSPARENT);
      DrawTextAt(dc, bar.x + 55, bar.y + 2, value, kFontHeight, 1, kTextBlack);
      SetBkMode(dc, oldMode);
    }
    DeleteObject(bars);
  }
}

// Draws the whole page of `shown` into a new canvas (the old one is deleted); enables 1040
// when the dialog has a weapon to switch to.
void DrawWeaponPage(HWND dialog, WeaponDetailState* s) {
  delete s->canvas;
  // The early return below may leave no new canvas; null keeps the later delete from freeing the
  // old one twice.
  s->canvas = nullptr;
  const WeaponRecord* weapon = Weapon(s->shown);
  std::unique_ptr<DibBitmap> panel = LoadResourceDib(kWeaponDetailPanel);
  DibColor colours[256] = {};
  // The canvas takes over the panel's colour table, so indices copied from the panel keep their
  // colours.
  if (panel) panel->GetColorTable(0, 256, colours);
  s->canvas = new (std::nothrow) DibBitmap(dialog, kWeaponDetailWidth, kWeaponDetailHeight, colours);
  if (!s->canvas || !s->canvas->IsValid()) return;
  HDC screen = GetDC(dialog);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(s->canvas->GetBitmap()));
  RealizeEditorPalette(dc);
  HBRUSH grey = CreateSolidBrush(kGreyBackground);
  RECT all = {0, 0, kWeaponDetailWidth, kWeaponDetailHeight};
  FillRect(dc, &all, grey);
  DeleteObject(grey);
  // GDI may queue calls. The fill must have reached the bitmap before DrawPhoto writes pixels
  // directly, or it could land on top of them.
  GdiFlush();
  if (panel) KvDIBitBlt(s->canvas, kPanelX, 0, panel->GetWidth(), panel->GetHeight(), panel.get(), 0, 0, kPanelKey);
  if (weapon) {
    const std::string photoPath = GetWeaponDetailPhotoPath(GetEditorWeaponPath(), *weapon);
    if (DiskFileExists(photoPath.c_str())) {
      DibBitmap photo(photoPath.c_str());
      if (photo.IsValid()) DrawPhoto(s->canvas, &photo);
    }
    DrawPictures(dc, *weapon, colours);
    DrawTexts(dc, *weapon);
  }
  GdiFlush();
  // A bitmap should not stay selected in a DC that is being deleted, and the canvas outlives this
  // one.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(dialog, screen);
  // Tests the base weapon, not the shown one, so the button stays enabled for the way back.
  EnableWindow(GetDlgItem(dialog, kCtlTransform), HasWeaponDetailTarget(s->base) ? TRUE : FALSE);
}

BOOL OnInit(HWND dialog, WeaponDetailState* s) {
  RECT frame = {0, 0, kWeaponDetailWidth, kWeaponDetailHeight};
  // Grows the client size by the borders and caption of the dialog's styles. Left and top become
  // negative, hence the differences in the next call.
  AdjustWindowRectEx(&frame, (DWORD)GetWindowLongPtrA(dialog, GWL_STYLE), FALSE,
                     (DWORD)GetWindowLongPtrA(dialog, GWL_EXSTYLE));
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(GetDlgItem(dialog, kCtlTransform), nullptr, 250, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowPos(GetDlgItem(dialog, IDOK), nullptr, 346, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  DrawWeaponPage(dialog, s);
  // Comes after the resize, since centring depends on the final size.
  CenterEditorDialog(dialog);
  return TRUE;
}

INT_PTR CALLBACK EditWeaponDetailDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
    return OnInit(dialog, reinterpret_cast<WeaponDetailState*>(lParam));
  }
  WeaponDetailState* s = reinterpret_cast<WeaponDetailState*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no state is stored yet; they get
  // the default handling.
  if (!s) return FALSE;
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kCtlTransform) {
        std::string text;
        const int next = NextWeaponDetailShown(s->base, s->shown, &text);
        if (next != s->shown) {
          s->shown = next;
          DrawWeaponPage(dialog, s);
          SetDlgItemTextA(dialog, kCtlTransform, text.c_str());
          // No erase is requested, because the canvas has the size of the whole client area.
          InvalidateRect(dialog, nullptr, FALSE);
        }
      } else if (LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 1);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_ERASEBKGND:
      // A dialog procedure hands back a message's result through DWLP_MSGRESULT. 1 means the
      // background is done, which avoids a flash before the canvas is copied.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_PAINT:
      PaintWindowFromBitmap(dialog, s->canvas, nullptr);
      return TRUE;
    case WM_DESTROY:
      delete s->canvas;
      s->canvas = nullptr;
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// Returns 1 after OK and 0 after cancel, close or an invalid weapon; DialogBoxParamA's -1 passes
// through when the dialog cannot be created.
int ShowEditWeaponDetailDialog(HWND owner, int weapon) {
  if (!Weapon(weapon)) return 0;
  WeaponDetailState s = {weapon, weapon, nullptr};
  return (int)DialogBoxParamA(GetEditorInstance(), MAKEINTRESOURCEA(kWeaponDetailDialog), owner, EditWeaponDetailDlgProc,
                              reinterpret_cast<LPARAM>(&s));
}
