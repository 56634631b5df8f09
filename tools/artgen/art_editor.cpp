// art_editor.cpp -- the editor's own sheets.
#include "tools/artgen/art_kit.h"
void PaintEditorSheets(ArtContext&) {}
