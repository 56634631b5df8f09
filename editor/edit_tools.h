// edit_tools.h -- the editing tools: the pen and its display, the tool applied at a point of
// the map canvas by draw kind, the eyedropper pick, the editor's hooks into MapData, and the
// generate step that derives the per-hex graphics layers from the terrain codes.
//
// The tool state lives in MapData (pen terrain, owner and road byte, the seven-hex pen, the
// draw kind, road and mark mode, the copy state and the corners of an operation in progress).
// Draw kinds: 0 pen, 1 line, 2 box fill, 3 copy and paste, 4 road deletion, 5 label; while road
// mode is on every kind but the label acts as the line and links hexes with roads.
//
// Copy and paste: state 0 (idle) -> 1 at the press (first corner) -> 2 at its release (the
// block copied) -> 3 at the next press (pasted centred on the pressed hex) -> 0 at that press's
// release. A right click (CancelEditTool) returns it to 0 from any state.
#pragma once

#include "game/map_data.h"  // MapPoint

// Palette items: 1-9 terrains 1-9 without owner, 10 road mode, 11 + (owner - 1) * 5 +
// (kind - 10) the sites of owners 1-5 (31, a neutral capital, has no button).
enum { kPenItemRoad = 10, kPenItemFirstSite = 11 };

// The pen's terrain and owner; each shows the pen in the tool window with the view's 32-pixel
// terrain sheet.
void SetPenTerrain(int terrain);
void SetPenOwner(int owner);
// The mark code; shown in the tool window with the "Edittera.bmp" sheet.
void SetMarkCode(int code);
// The tool state of a tool window just made: road mode off, pen terrain 1, owner 0, road byte
// 0, single-hex pen, draw kind 0.
void ResetEditorTools();

// Applies the current tool at a pixel of the map canvas (Algorithms of the tools: label kind
// opens a label dialog, pen and road deletion paint, line and box take the start and then paint,
// copy and paste run the copy states). After a paint, a line, a box or a paste the site-count
// window and the HQ overview are refreshed when shown.
void EditApplyToolAtHex(MapPoint pixel);
// The eyedropper: the pen takes the terrain and owner of the hex under the pixel; returns its
// palette item, 0 off the map (nothing changes then).
int EditPickHex(MapPoint pixel);

// Installs the editor's MapData hooks: its hex painter, the underlay copy before a whole
// redraw, the pen display after a pick, the tool window's buttons after a road-mode change.
void InstallEditorMapHooks();

// Recomputes the image's graphic layer (the terrain class of each hex) and the layers B (naval
// piers) and C (edge pieces towards higher-priority neighbours) from the terrain codes.
void GenerateGraphicsLayers();
// The terrain class of a terrain code (0 for codes without one).
int GetTerrainClass(int terrain);
