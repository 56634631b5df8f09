// art_overlays.cpp -- overlays.
#include "tools/artgen/art_kit.h"
void PaintOverlays(ArtContext&) {}
