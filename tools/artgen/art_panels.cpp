// art_panels.cpp -- panels.
#include "tools/artgen/art_kit.h"
void PaintPanels(ArtContext&) {}
