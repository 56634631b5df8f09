// art_icons.cpp -- icons.
#include "tools/artgen/art_kit.h"
void PaintIconsAndCursors(ArtContext&) {}
