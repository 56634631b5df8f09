// label_hide.cpp -- the label-hide flag, with one map redraw at each change.
#include "display/label_hide.h"

#include "game/display_hooks.h"

namespace {
int g_labelHide = 0;
}  // namespace

int IsLabelHideKeyDown() { return g_labelHide; }
void ClearLabelHideFlag() { g_labelHide = 0; }

int UpdateLabelHideFlag(int shiftDown) {
  int wanted = shiftDown ? 1 : 0;
  if (wanted == g_labelHide) return 0;
  g_labelHide = wanted;
  RedrawMapView();
  return 1;
}
