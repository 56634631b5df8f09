// label_table.h -- the label table's geometry (the row of a label box, the sheet cell of a box
// style and kind, the boxes' places, which box a point lies in, the unit number a unit label
// shows) and its decisions: which label the person of the current nation may pick up, what a
// label dropped on a hex becomes or why the table refuses it, what the delete button does, and
// whether a label change is one the table offers a nation (which the host asks of a guest's
// request). Whether a label is placed: HasLabel, game/labels.h. Portable; the window is
// label_table_win32.h.
#pragma once

enum {
  kLabelPageUnits = 0,
  kLabelPageSites = 1,
  kLabelPageVictory = 2,
  kLabelBoxWidth = 192,
  kLabelBoxHeight = 80,
  kLabelCanvasWidth = 500,
  kLabelCanvasHeight = 250,
  kLabelButtonFirst = 8001,  // 8001-8003 pages, 8004 delete
  kLabelButtonDelete = 8004,
  kLabelCommentBoxBytes = 20,  // the most a label's comment box takes (of the 32 a label holds)
};

// The LabelTable row of label `number` (1-4) of a page for a nation 1-4; -1 outside.
int GetLabelSlotOf(int nation, int page, int number);
// The sheet cell of a box: column 0 for style 0, 192 for style 1; row (nation - 1) * 80 for
// kind 0, 320 for kind 1 (victory, standing), 400 for kind 2 (breached); any other style 0, 0.
void GetLabelSheetCell(int style, int kind, int nation, int* x, int* y);
// The top-left of box `number` 1-4: 28, 8; 278, 8; 28, 98; 278, 98 (0, 0 otherwise).
void GetLabelBoxOrigin(int number, int* x, int* y);
// The box 1-4 whose rectangle (edges included) holds the point; 0 for none.
int FindLabelBoxAt(int x, int y);
// The unit number a unit label shows: target - owner * 40 + 40 (its slot + 1).
int GetLabelUnitNumber(int target, int owner);

// ---- What the table lets the person of the current nation do ----
// Picking up label `number` (1-4; 0 for a press beside the boxes) of `page`: 1 when a drag may
// start; 0 when not, with *refusal the message the table shows or null when it shows none. On
// the victory page a local game refuses every box; a network game offers label 1 alone, only
// while victory labels are on and until it is placed (a breached label is placed too).
int CheckLabelPickUp(int page, int number, const char** refusal);
// 1 when a drag of `page` may place a label at all when it is released (a local game, the unit
// and terrain pages, or victory labels on).
int MayLabelDragPlace(int page);

enum LabelPlacementKind {
  kLabelPlaceNothing = 0,  // nothing happens, nothing is said
  kLabelPlaceRefused = 1,  // the table shows `refusal`
  kLabelPlaceParty = 2,    // SetPartyLabel(row, target, comment)
  kLabelPlaceSite = 3,     // SetSiteLabel(row, target, comment, terrain, hex or none, 1)
};

// What a drop of label `number` of `page` on hex (x, y) does for `nation` (the current nation,
// played by the person at this machine). The label rules may still refuse a second label.
struct LabelPlacement {
  int kind;             // LabelPlacementKind
  const char* refusal;  // kLabelPlaceRefused: the message
  int row;              // the label's LabelTable row
  int target;           // the party or site index; 255 for a terrain label on a plain hex
  int terrain;          // a terrain label's terrain code, else 0
  int onHex;            // 1 for a terrain label: it goes with the hex (x, y)
  int x, y;
  int refresh;          // the tool windows are refreshed after the change
};
// Fills `out` as the label table decides: a unit label needs a party on a hex the nation sees; a
// terrain or site label takes the hex's site, else the hex and its terrain; a victory label goes
// on one of the nation's own sites or seen own parties, as the game's victory-label kind says.
// kLabelPlaceNothing for a nation outside 1-4, a page or number outside the table, or a hex off
// the map.
void DecideLabelPlacement(int nation, int page, int number, int x, int y, LabelPlacement* out);
// Carries out a party or site placement through the label rules with the label's own comment and
// refreshes the tool windows where the table does; 1 when the label was set, 0 when the rules
// refused it or the placement sets nothing.
int ApplyLabelPlacement(const LabelPlacement& placement);
// The delete button on label `number` of `page`: null when it deletes (after the person's yes),
// else the message the table shows (the victory page never deletes; an unused label has nothing).
const char* WhyLabelDeleteRefused(int page, int number);
// Deletes label `number` of `page` (the unit or terrain page) of `nation` through the label rules.
void DeleteLabelOfPage(int nation, int page, int number);

// Whether the label table of `nation` could have made a label change: kind 0 a unit (or carried
// victory) label of row `row` on party `target`, kind 1 a terrain, site or victory label on site
// `target` or (target 255) on the plain hex (hexX, hexY) of terrain `terrain`; target 255 (and,
// for kind 1, hexX 255) deletes the row. The nation must be the current one; the change must be
// a placement the table decides for the target's hex (DecideLabelPlacement) that the label rules
// accept, or a deletion the delete button makes. Returns null when offered, else why not.
const char* WhyLabelChangeNotOffered(int nation, int kind, int row, int target, int terrain, int hexX, int hexY);
