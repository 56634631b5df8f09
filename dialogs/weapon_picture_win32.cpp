// weapon_picture_win32.cpp -- a weapon's battle picture over its background photo, clipped to the
// frame of the page that shows it.
#include "dialogs/weapon_picture_win32.h"

#include <cstdio>

#include "game/settings.h"
#include "graphics/dib_bitmap.h"
#include "graphics/gdi_helpers.h"

DibBitmap* LoadRealWeaponPicture(int pictureNumber, int front) {
  char name[32], path[MAX_PATH];
  if (pictureNumber < 0 || pictureNumber > 999) return nullptr;
  snprintf(name, sizeof name, "real%03d%s.bmp", pictureNumber, front ? "f" : "r");
  return MakeFolderFilePath(kFolderWeapon, path, sizeof path, name) ? ReadDibBitmapFile(path) : nullptr;
}

int DrawWeaponPictureInFrame(HDC dc, int pictureNumber, int altitude, int x, int y, int right, int bottom) {
  DibBitmap* picture = LoadRealWeaponPicture(pictureNumber, 1);
  if (!picture) return 0;
  const int width = picture->GetWidth(), height = picture->GetHeight();
  const int frameWidth = right - x + 1, frameHeight = bottom - y + 1;
  int saved = SaveDC(dc);
  IntersectClipRect(dc, x, y, right + 1, bottom + 1);
  if (width <= frameWidth && height <= frameHeight) {
    DrawOnBackgroundPicture(dc, picture, altitude, x, y, 0);
  } else {
    // A picture larger than the frame (the big ships and transports) is composed at its own size
    // and shown whole, reduced to fit.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP canvas = CreateCompatibleBitmap(dc, width, height);
    if (memory && canvas) {
      HGDIOBJ old = SelectObject(memory, canvas);
      DrawOnBackgroundPicture(memory, picture, altitude, 0, 0, 0);
      const double scale = frameWidth * height <= frameHeight * width ? (double)frameWidth / width : (double)frameHeight / height;
      const int shownWidth = (int)(width * scale), shownHeight = (int)(height * scale);
      SetStretchBltMode(dc, HALFTONE);
      SetBrushOrgEx(dc, 0, 0, nullptr);
      StretchBlt(dc, x, y, shownWidth, shownHeight, memory, 0, 0, width, height, SRCCOPY);
      SelectObject(memory, old);
    }
    if (canvas) DeleteObject(canvas);
    if (memory) DeleteDC(memory);
  }
  if (saved) RestoreDC(dc, saved);
  delete picture;
  return 1;
}
