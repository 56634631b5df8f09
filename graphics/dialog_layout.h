// dialog_layout.h -- the arithmetic behind dialog placement: centring an axis, the scaling of
// dialog-template units to pixels, and a bounded reader of RT_DIALOG templates. Portable.
#pragma once

#include <cstddef>
#include <cstdint>

// The origin that centres `size` on an axis of `screen` pixels; 0 when it does not fit.
int CenterAxisOrigin(int screen, int size);
// The start on one axis that centres `size` over the owner's span [ownerStart, ownerStart +
// ownerSize), held inside the area [areaStart, areaStart + areaSize); areaStart when it is larger
// than the area.
int CenterOverAxis(int ownerStart, int ownerSize, int size, int areaStart, int areaSize);

// Dialog-template units to pixels: x and width times 62 / 40, y and height times 140 / 80.
inline int ScaleDialogX(int units) { return units * 62 / 40; }
inline int ScaleDialogY(int units) { return units * 140 / 80; }

enum { kMaxDialogTemplateItems = 256 };

struct DialogTemplateItem {
  int id;  // control id
  int x, y, cx, cy;  // in template units
};

struct DialogTemplateLayout {
  int x, y, cx, cy;  // the dialog, in template units
  int itemCount;
  DialogTemplateItem items[kMaxDialogTemplateItems];
};

// Reads a DLGTEMPLATE or DLGTEMPLATEEX image of `size` bytes: the dialog's rectangle and each
// control's id and rectangle. Returns 1, or 0 when the image is cut short, its strings run past
// its end, or it lists more than kMaxDialogTemplateItems controls (nothing read past the end).
int ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplateLayout* out);
