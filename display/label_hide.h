// label_hide.h -- the label-hide flag: the map's text labels are not drawn while Shift is held.
// Portable: the Win32 message loop polls the key and passes its state in after every pass.
#pragma once

// 1 while Shift is held (as of the last poll), else 0.
int IsLabelHideKeyDown();
// Sets the flag to 0 (before the loop starts).
void ClearLabelHideFlag();
// Takes the key state: on a change of the flag, sets it and redraws the map (RedrawMapView);
// otherwise nothing. Returns 1 when it redrew.
int UpdateLabelHideFlag(int shiftDown);
