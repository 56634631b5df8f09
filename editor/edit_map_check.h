// edit_map_check.h -- the map check: whether a map can be played (names, capitals, budgets,
// weapons, alliances, enemies, hexes, and every value the game's loader refuses), with one
// message per problem. The hex part also repairs the site links it can repair, and the header's
// values the loader refuses are set right, so it edits the map.
#pragma once

#include <string>

#include "game/game_files.h"  // MapImageFault
#include "graphics/message_boxes.h"  // WindowRef

// Checks MapData's map; appends each problem's message followed by CR LF to `text`. 1 when no
// problem was found, else 0. Last come the values the game's loader refuses (FindMapImageFaults
// over what the game reads of the map): the header's state and settings are repaired, the rest
// is reported with its place and value. So a map found clean is one the game's loader takes.
int CheckEditorMap(WindowRef window, std::string* text);
// The message of a value the game's loader refuses: the place (map, site row, nation, hex x,y,
// coordinate label number) and the value, in the check's words (no line end).
std::string DescribeMapFault(const MapImageFault& fault);
// The hexes: repairs site links row by row, then looks for unknown terrain. 1 when clean; else
// sets `text` to the first problem's message (no line end) and returns 0. A repair changes or
// frees the records that stand at a hex and makes one only where none does, so a map found
// clean has exactly one used record per site hex, linked from it, of the hex's kind and owner,
// and no used record anywhere else. A site hex whose owner is a value no nation has takes its
// record's owner when that one is a nation or neutral, else it stops with the owner's value.
int CheckEditorMapHexes(std::string* text);
// 1 when a used site row of kind 10 (capital) has this owner and stands on the map (both its
// x and its y below 48).
int HasNationCapital(int nation);
// 0 when the nation's air list starts with two zeros (never edited); else 1 when one of its 60
// entries holds a weapon (not 255).
int HasNationWeaponLists(int nation);
// The first used site row (kind not 255) at (x, y); 255 when none.
int FindSiteAtHex(int x, int y);
// The check as the dialog shows it: the messages, or string 4 "エラーは発見されませんでした。"
// when there are none. Returns the check's result. When its repairs changed the map, the
// document counts as modified.
int RunMapCheckText(WindowRef window, std::string* shown);
// A string's text (the nations' names 25-28 and the messages) with a printf argument.
std::string FormatEditorString(int id, const char* argument);
