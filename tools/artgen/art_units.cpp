// art_units.cpp -- unit sprites.
#include "tools/artgen/art_kit.h"
void PaintUnitSprites(ArtContext&) {}
