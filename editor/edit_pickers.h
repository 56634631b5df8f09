// edit_pickers.h -- the editor's file pickers: the common Open and Save dialogs (with the
// editor's preview panel, edit_preview_win32.cpp) over maps ".ozm" and temporary maps (any other
// name), starting in the editor's load and save folders. The editor's build of ShowMapFileDialog and
// ChooseUnderlayBitmap (dialogs/file_pickers.h) are in file_pickers_editbuild.cpp.
//
// Design notes:
//  1. Opening only chooses: the Open command first closes the current document (which may ask
//     to save it) and only then loads the chosen file, so a picker never replaces the map.
//  2. Saving writes by extension: ".ozm" (any case) a map file, only after the map check
//     passed and only when the game's loader takes the image as it is about to be written
//     (else a box names the first value at fault), with the picture names "<title>.bml" and
//     "<title>.bms" stored in its header first; any other name a temporary map. A written
//     file becomes the document's path and clears the untitled and modified flags; a failed
//     write keeps them, names the file in a box, and the previous file survives.
#pragma once

#include "graphics/message_boxes.h"  // WindowRef

// The Open dialog for "*.ozm;*.tmt" from the load folder; 1 with the chosen path in `path`
// (the load folder then remembers its folder), 0 when cancelled.
int ChooseEditorMapToOpen(WindowRef window, char* path, int size);
// The Save dialog for `pattern` ("*.tmt" or "*.ozm") from the save folder; writes the map to
// the chosen name. A ".ozm" name is written only when the map check passes. 1 when it was
// written, 0 when cancelled, refused by the check or the write failed.
int SaveEditorMapAs(WindowRef window, const char* pattern);
// The same after the caller ran the map check and it passed ("生成して保存"), from the folder
// where the game looks for maps (GetEditorGameMapFolder).
int SaveCheckedEditorMapAs(WindowRef window, const char* pattern);
// Writes the map to `path` by its extension (see the design notes). 1/0; a failure is shown. A
// map file the game's loader would refuse is not written (0, with a box naming the value).
// A map file has no room for the three layers: when the map holds any, a question comes before
// the write (No writes nothing, 0), and the document stays modified after it, so that closing
// asks until the layers are saved in a working map.
int WriteEditorMapFile(WindowRef window, const char* path);
