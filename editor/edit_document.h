// edit_document.h -- the editor's one document and its menu commands: new, new on an underlay
// picture, open, close with its save prompt, save, save as, generate and save, exit, undo and
// redo, and the commands that drive the view and the tool windows.
//
// Design notes:
//  1. Document states: none (after start-up and Close: the view and tool windows hidden, the
//     document commands and the 編集, 表示, ツール menus grey); untitled (after New and New on an
//     underlay: the close prompt always asks); titled (after Open or any save: it asks only
//     when the map was modified). New, New on an underlay and Open first close the current
//     document with its prompt; a cancelled save in the prompt cancels them, Close and Exit.
//  2. An edit marks the document modified where the undo state is taken (every press in the
//     map view, the generate command) and at undo and redo; every save and Close clear it.
//  3. Saving a titled ".ozm" never overwrites it: after a question it writes the same name with
//     ".tmt" beside it, which is the document's path from then on.
//  4. Editor message boxes take string 1 as caption.
#pragma once

#include <cstdint>

#include "graphics/message_boxes.h"  // WindowRef

// A message box with the text of string `id` and the caption of string 1 (each at most 79
// bytes); returns the button pressed.
int EditShowTitledMessage(WindowRef window, int id, unsigned type);

// The main window's creation, after the window went into slot 0: buffers and hooks made by the
// caller; the document state cleared, everything hidden and greyed, no undo state.
void StartEditorSession(WindowRef main);
// The main window's destruction: the undo and redo files deleted.
void EndEditorSession(WindowRef main);

// 1 when the document is closed (possibly after saving it), 0 when the user's save was cancelled
// or failed and the document stays open.
int CloseEditorDocument(WindowRef main);
// Menus on; with a map view: no undo state, the saved layout, a blank view redrawn, pen terrain
// 1 and its palette button, the view shown; the document open.
void OpenEditorViews(WindowRef main);
// A new map of sea (terrain 8), untitled, after the current document was closed.
void NewEditorDocument(WindowRef main);
// A new map of terrain 0 over the underlay picture at `path`, after the current one was closed.
void NewEditorDocumentOnUnderlay(WindowRef main, const char* path);
// Opens the map or temporary map at `path` (after the current document was closed); `convert`
// applies the conversion of older site codes. A file that cannot be loaded is named in a box
// and leaves no document open. 1 when the document is open.
int OpenEditorDocumentFile(WindowRef main, const char* path, int convert);
// The save of the document: to its path as a temporary map (a ".ozm" path after a question
// turns into ".tmt"), else through the Save dialog with "*.tmt" (temporary-map flag set) or
// "*.ozm". 1 when written; 0 without a document, when cancelled or when the write failed.
int SaveEditorDocument(WindowRef main, int temporaryMap);

// Runs menu command `id` with the command's long parameter; 1 when the command is the editor's.
int EditorCommand(WindowRef main, int id, intptr_t lParam);
