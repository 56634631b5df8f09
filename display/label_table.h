// label_table.h -- the label table's geometry: the row of a label box, the sheet cell of a box
// style and kind, the boxes' places, which box a point lies in, and the unit number a unit
// label shows (whether a label is placed: HasLabel, game/labels.h). Portable; the window is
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
