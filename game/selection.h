// selection.h -- the selected hex that the rules, the information windows and the map view
// read, and the choice of the nation whose sight the map shows.
//
// The SelectedHex changes only through SelectHex, SetSelectedUnit and ResetSelectedHex; its
// pointers point into the global tables, which never move. A cell whose party or site index is
// out of range selects no party or site.
#pragma once

#include "game/game_records.h"

struct SelectedHex {
  u8 x, y;                   // the selected map hex
  s32 terrain;               // HexCell terrain code
  s32 owner;                 // HexCell owner
  u8 site;                   // HexCell site index, 255 none
  u8 unit;                   // HexCell party index, 255 none
  PartyRecord* unitRecord;   // the party's record, null when none
  SiteRecord* siteRecord;    // the hex's site when the cell has an owner, else null
  HexCell* cell;             // the cell itself
};

SelectedHex* GetSelectedHex();

// Fills the SelectedHex from the cell at (x, y) and the party and site tables; refresh nonzero
// then refreshes the tool windows. Neither scrolls nor redraws. A hex off the map resets it.
void SelectHex(int x, int y, int refresh);
// Position (0, 0), terrain and owner 0, site and unit 255, all pointers null.
void ResetSelectedHex();
// Makes party p (0-159, or 255 for none) the selected unit (index and record) without
// touching the hex: the unit chosen from a site's storage or a carrier.
void SetSelectedUnit(int party);

int GetSelectedHexXY();  // x in the low byte, y in the next
HexCell* GetSelectedHexCell();
int GetSelectedUnitIndex();
PartyRecord* GetSelectedUnitRecord();
int GetSelectedSiteIndex();

// The viewing nation (GameHeader byte 47). SetViewingCountry takes nations 1-4 only (others are
// ignored) and redraws the map when asked.
void SetViewingCountry(int nation, int redraw);
// Local game: a nation not run by the computer becomes the viewing nation (a computer's turn
// keeps the last person's view); network game: this machine's nation. Then the fog is
// recomputed. redraw nonzero also redraws the map.
void UpdateViewingCountry(int redraw);
// 1 when the cell's sight bit of the viewing nation is set, or when the party standing on it is
// taking an order (flag 0x8000) while this user is in control.
int IsHexSeenByViewer(const HexCell* cell);
