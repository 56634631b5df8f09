// weapon_picture_win32.h -- a weapon's battle picture on the pages that describe it (the weapon
// details and the unit details), over the background photo of its altitude. Win32 only.
#pragma once

#include <windows.h>

class DibBitmap;

// The picture "real%03df.bmp" (front view) or "real%03dr.bmp" (rear view) of a picture number
// from the "WeaponPath" folder, read without a box; null when it is missing or unreadable. The
// caller deletes it.
DibBitmap* LoadRealWeaponPicture(int pictureNumber, int front);

// Draws the front picture at (x, y) over the background photo of the altitude (0 air, 1 ground,
// 2 sea; DrawOnBackgroundPicture) inside the frame up to (right, bottom), edges included; a
// picture larger than the frame is reduced to fit it. 1 when a picture was drawn, 0 when there
// is none.
int DrawWeaponPictureInFrame(HDC dc, int pictureNumber, int altitude, int x, int y, int right, int bottom);
