// edit_tool_windows.cpp -- the tool windows' tables and arithmetic: the tool window's controls
// and pen display, the palette's buttons, the HQ overview's frame, the site counts and the
// terrain list's scrolling.
#include "editor/edit_tool_windows.h"

#include <cstdio>

#include "editor/edit_tools.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "graphics/blitters.h"
#include "graphics/dib_bitmap.h"
#include "graphics/string_table.h"

namespace {

// Two number spaces meet here: the name values index kPenNames, while the first-mask values are
// pen items. The site-count bands of the picture lie end to end, with the row band at 23-57 and
// the foot at 58-91.
enum {
  kRoadName = 10,
  kMountainMaskName = 36,
  kBuildingMaskName = 37,
  kFirstMountainMask = 145,
  kFirstBuildingMask = 181,
  kStringFirstKindName = 18,  // "首都", "都市", "空軍", "陸軍", "海軍"
  kSiteCountHeadHeight = 23,
  kSiteCountRowTop = 23,       // the row band of the picture
  kSiteCountRowHeight = 35,
  kSiteCountFootTop = 58,      // the foot band of the picture
  kSiteCountFootHeight = 34,
  kSiteCountFootY = 205,       // where the foot goes on the canvas
};

// The order is fixed by GetPenPicture: 0-9 are the items themselves, 10 is the road, 11-35 hold
// five site kinds for owners 1 to 5 in turn, and 36-37 are the masks. Inserting a name shifts
// those after it away from their pens.
const char* const kPenNames[] = {
    "進入禁止",     "平地",         "砂漠",         "荒地",         "森",           "丘",
    "山岳",         "河川",         "海",           "浅瀬",         "道",           "(青)首都",
    "(青)都市",     "(青)空軍基地", "(青)陸軍基地", "(青)海軍基地", "(赤)首都",     "(赤)都市",
    "(赤)空軍基地", "(赤)陸軍位置", "(赤)海軍基地", "(緑)首都",     "(緑)都市",     "(緑)空軍基地",
    "(緑)陸軍基地", "(緑)海軍基地", "(黄)首都",     "(黄)都市",     "(黄)空軍基地", "(黄)陸軍基地",
    "(黄)海軍基地", "(中)首都",     "(中)都市",     "(中)空軍基地", "(中)陸軍基地", "(中)海軍基地",
    "山岳マスク",   "建物マスク",
};
const int kPenNameCount = (int)(sizeof kPenNames / sizeof kPenNames[0]);

int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// The hex width and the row step (height less the quarter) of the current hex size.
void HexStep(int* width, int* step) {
  // Any size but 32 counts as 16, so callers can divide by the results without meeting zero. The
  // steps come to 24 and 12 pixels.
  const int size = MapData::GetHexPixelSize() == 32 ? 32 : 16;
  *width = size;
  *step = size - size / 4;
}

// One axis of the frame kept inside the map: a frame that reaches the last hex ends at 47.
void KeepFrameAxis(int* origin, int* size) {
  if (*origin + *size >= kMapSize) {
    // A frame starting before the last hex keeps its origin and shrinks: origin 30, size 20
    // becomes size 17. One starting at or past it keeps its size and moves back: origin 47, size
    // 28 becomes origin 19.
    if (*origin < kMapSize - 1) *size = kMapSize - 1 - *origin;
    *origin = kMapSize - 1 - *size;
  }
  // A size above 47 can push the origin below zero in the step before.
  if (*origin < 0) *origin = 0;
}

// The right and bottom edges are exclusive. Pixels for which the bitmap gives no address are
// skipped.
void FillRect(DibBitmap* bitmap, int x, int y, int w, int h, uint8_t colour) {
  for (int row = y; row < y + h; row++)
    for (int column = x; column < x + w; column++)
      if (uint8_t* p = bitmap->GetPixelAddress(column, row)) *p = colour;
}

std::string Number(int value) {
  // Sixteen bytes hold any 32-bit int with its sign and terminator. The padding to eight
  // characters keeps the digits right-aligned when drawn from a fixed left x in a fixed-width
  // font; longer numbers simply widen.
  char text[16];
  snprintf(text, sizeof text, "%8d", value);
  return text;
}

}  // namespace

uint8_t NearestCanvasColour(const DibBitmap* bitmap, int r, int g, int b) {
  if (!bitmap || !bitmap->IsValid()) return 0;
  const DibColor* table = bitmap->GetColors();
  // The search starts at entry 1 to keep the key colour out, so a valid bitmap with no further
  // entries still gives 1. For byte components the distance is at most 195075, well under the
  // starting value, and a tie keeps the lower index.
  int best = 1, bestDistance = 1 << 30;
  for (int i = 1; i < bitmap->GetColorCount(); i++) {
    const int dr = table[i].red - r, dg = table[i].green - g, db = table[i].blue - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) best = i, bestDistance = distance;
  }
  return (uint8_t)best;
}

void FillCanvasGrey(DibBitmap* canvas) {
  if (!canvas || !canvas->IsValid()) return;
  // The index is looked up in the canvas's own colour table, since the same grey may sit elsewhere
  // in another bitmap.
  FillRect(canvas, 0, 0, canvas->GetWidth(), canvas->GetHeight(),
           NearestCanvasColour(canvas, kToolGreyRed, kToolGreyGreen, kToolGreyBlue));
}

// CreateToolControls walks this in order, and a radio group runs on from its RadioGroup entry. The
// six draw kinds must therefore stay together, and the pen kinds must open their own group, or
// choosing one would clear the other.
const EditToolControl kEditToolControls[kToolControlCount] = {
    {kToolShowHq, kToolControlCheck, 3, 3, 20, 20, 175, 18, "HQ表示", kCmdToggleHq, nullptr},
    {kToolShowPalette, kToolControlCheck, 23, 3, 20, 20, 177, 18, "地形ﾊﾟﾚｯﾄ表示", kCmdTogglePalette, nullptr},
    {kToolShowSiteCounts, kToolControlCheck, 43, 3, 20, 20, 176, 18, "建物数情報表示", kCmdToggleSiteCounts, nullptr},
    {kToolShowTerrainInfo, kToolControlCheck, 63, 3, 20, 20, 220, 18, "地形情報表示", kCmdToggleTerrainInfo, nullptr},
    {kToolHexFrame, kToolControlCheck, 133, 3, 20, 20, 172, 18, "ﾍｯｸｽ枠表示", kCmdHexFrame, nullptr},
    {kToolHexSize32, kToolControlCheck, 153, 3, 20, 20, 183, 18, "３２×３２", kCmdHexSize32, nullptr},
    {kToolHexSize16, kToolControlCheck, 173, 3, 20, 20, 171, 18, "１６×１６", kCmdHexSize16, nullptr},
    {kToolDrawKindFirst, kToolControlRadioGroup, 3, 122, 26, 26, 178, 24, "ペン", kCmdDrawKindFirst, nullptr},
    {kToolDrawKindFirst + 1, kToolControlRadio, 29, 122, 26, 26, 179, 24, "線", kCmdDrawKindFirst + 1, nullptr},
    {kToolDrawKindFirst + 2, kToolControlRadio, 55, 122, 26, 26, 180, 24, "箱塗り", kCmdDrawKindFirst + 2, nullptr},
    {kToolDrawKindFirst + 3, kToolControlRadio, 81, 122, 26, 26, 223, 24, "コピー", kCmdDrawKindFirst + 3, nullptr},
    {kToolDrawKindFirst + 4, kToolControlRadio, 107, 122, 26, 26, 225, 24, "道路削除", kCmdDrawKindFirst + 4, nullptr},
    {kToolDrawKindFirst + 5, kToolControlRadio, 133, 122, 26, 26, 226, 24, "ラベル", kCmdDrawKindFirst + 5, nullptr},
    {kToolPenSingle, kToolControlRadioGroup, 3, 154, 20, 20, 181, 18, "シングルヘックス", kCmdPenSingle, nullptr},
    {kToolPenMega, kToolControlRadio, 23, 154, 20, 20, 182, 18, "メガヘックス", kCmdPenMega, nullptr},
    {1018, kToolControlStatic, 11, 49, 68, 16, 0, 0, nullptr, 0, "選択ﾊﾟﾚｯﾄ:"},
    {kToolPenPicture, kToolControlPicture, 82, 42, 32, 32, 0, 0, nullptr, 0, nullptr},
    {kToolPenName, kToolControlStatic, 117, 49, 72, 16, 0, 0, nullptr, 0, "(中)基地"},
    {kToolPointerHex, kToolControlStatic, 11, 83, 128, 16, 0, 0, nullptr, 0, "座標(x,y) = ( 0, 0)"},
};

// Statics and the pen's picture carry command 0, the same answer as an unknown id, and the window
// procedure forwards nothing for it.
int GetToolWindowCommand(int id) {
  if (id == 1015) return kCmdUndo;
  if (id == 1016) return kCmdRedo;
  for (const EditToolControl& c : kEditToolControls)
    if (c.id == id) return c.command;
  return 0;
}

// The tests go from the highest range down because each lower bound also admits the items above
// it; a mask tested late would be taken for a site. The road flag overrides the item altogether.
EditPenPicture GetPenPicture(int item, int owner, int roadFlag) {
  if (roadFlag) return {96, 32, kRoadName};
  if (item >= kFirstMountainMask) {
    const int name = item >= kFirstBuildingMask ? kBuildingMaskName : kMountainMaskName;
    // Mask cells run twelve to a row and count from 1: item 145 gives (0, 384), item 190 gives
    // (288, 480).
    return {((item - 1) % 12) * 32, ((item - 1) / 12) * 32, name};
  }
  if (item >= kSiteCapital) {
    // Owner 3 with item 12 gives 15 + 2 + 6 = 23, the green air base, from cell (64, 128). An
    // index past the table falls back to name 0.
    const int name = owner * 5 + (item - kSiteCapital) % 5 + 6;
    return {(item - kSiteCapital) * 32, (owner + 1) * 32, name < kPenNameCount ? name : 0};
  }
  if (item >= kTerrainRiver) return {(item - kTerrainRiver) * 32, 32, item};
  if (item >= kTerrainPlain) return {item * 32, 0, item};
  return {0, 0, 0};
}

// Outside the table the result is an empty string, not null, so it can go straight to a window
// text call.
const char* GetPenName(int index) { return index >= 0 && index < kPenNameCount ? kPenNames[index] : ""; }

void DrawToolWindowCanvas(DibBitmap* canvas) {
  if (!canvas || !canvas->IsValid()) return;
  FillCanvasGrey(canvas);
  // Sunken: dark above and to the left, light below and to the right, a line of each.
  const uint8_t dark = NearestCanvasColour(canvas, 128, 128, 128), light = NearestCanvasColour(canvas, 255, 255, 255);
  const int left = 3, top = 34, right = 191, bottom = 113;
  FillRect(canvas, left, top, right - left, 1, dark);
  FillRect(canvas, left, top, 1, bottom - top, dark);
  // This second pair sits one pixel further in, making the dark edge two pixels thick.
  FillRect(canvas, left + 1, top + 1, right - left - 2, 1, dark);
  FillRect(canvas, left + 1, top + 1, 1, bottom - top - 2, dark);
  // The light lines come last and include the corner at (191, 113), hence the + 1 in their
  // lengths.
  FillRect(canvas, left, bottom, right - left + 1, 1, light);
  FillRect(canvas, right, top, 1, bottom - top + 1, light);
}

int DrawPenPicture(DibBitmap* picture, DibBitmap* sheet, const EditPenPicture& pen) {
  // On 0 ShowPenInToolWindow leaves the button's image as it was but still updates the name.
  if (!picture || !picture->IsValid() || !sheet || !sheet->IsValid()) return 0;
  // The grey must go down before each copy, or the previous pen would show through the key pixels.
  FillCanvasGrey(picture);
  KvDIBitBlt(picture, 0, 0, 32, 32, sheet, pen.cellX, pen.cellY, 0);
  return 1;
}

int IsPaletteButton(int id) {
  return id >= kPaletteButtonFirst && id <= kPaletteButtonLast && id != kPaletteButtonFirst + 30;
}

MapPoint GetPaletteButtonOrigin(int id) {
  // Five buttons to a row: id 2012 has i = 11, so column 1, row 2, at (40, 44). The id without a
  // button still takes up its place, which keeps its neighbours in their columns.
  const int i = id - kPaletteButtonFirst;
  return MapPoint{(i % 5) * kPaletteButtonWidth + 2, (i / 5) * kPaletteButtonHeight + 4};
}

int OnPaletteCommand(int id) {
  if (id < kPaletteRadioFirst || id > kPaletteButtonLast) return 0;
  if (id < kPaletteRoadButton) {
    // The owner is cleared too, as one left from an earlier site would otherwise stay with the
    // terrain.
    SetPenTerrain(id - kPaletteRadioFirst);
    SetPenOwner(0);
  } else if (id > kPaletteRoadButton) {
    // Id 2023 gives v = 12: kind 12 and owner 3.
    const int v = id - (kPaletteRadioFirst + kPenItemFirstSite);
    SetPenTerrain(v % 5 + kSiteCapital);
    SetPenOwner(v / 5 + 1);
  }
  // The road button reaches this with the pen's terrain and owner untouched; it changes only the
  // mode.
  MapData::SetRoadMode(id == kPaletteRoadButton);
  return 1;
}

void OnPaletteItemPicked(WindowRef palette, int item) {
  // This marks the button only; the pen's terrain and owner are not set here.
  EditCheckRadio(palette, kPaletteRadioFirst, kPaletteRadioLast, kPaletteRadioFirst + item);
  MapData::SetRoadMode(0);
}

EditHqFrame GetInitialHqFrame() { return EditHqFrame{0, 0, 28, 28}; }

void SetHqFrameFromView(EditHqFrame* frame, const EditRect& view) {
  int width, step;
  HexStep(&width, &step);
  // Divisions drop partly shown hexes: at size 32 a client of 900 x 680 gives 28 x 28, and a
  // scroll origin of (320, 240) gives hex (10, 10).
  frame->x = view.left / width;
  frame->y = view.top / step;
  frame->w = view.right / width;
  frame->h = view.bottom / step;
  KeepFrameAxis(&frame->x, &frame->w);
  KeepFrameAxis(&frame->y, &frame->h);
}

int IsHqDragStart(int px, int py) { return px >= 0 && py >= 0 && px < kHqWindowSize && py < kHqWindowSize; }

int MoveHqFrameTo(EditHqFrame* frame, int px, int py, EditRect* origin) {
  // Only the far edges are refused. A drag that runs off the left or top has negative coordinates
  // and is clamped to 0, whereas IsHqDragStart refuses such a point.
  if (px >= kHqWindowSize || py >= kHqWindowSize) return 0;
  int width, step;
  HexStep(&width, &step);
  // Centred on the pointer, then kept inside the map (a frame as wide as the map stands at 0).
  frame->x = Clamp(px / kHqHexPixels - frame->w / 2, 0, kMapSize - 1 - frame->w);
  // With py 72 and h 28 this is 24 - 14 = 10, within the limit of 19; at hex size 32 the view then
  // scrolls to y 240.
  frame->y = Clamp(py / kHqHexPixels - frame->h / 2, 0, kMapSize - 1 - frame->h);
  // A frame of 48 or more makes the upper limit negative, and Clamp can then return that limit.
  if (frame->x < 0) frame->x = 0;
  if (frame->y < 0) frame->y = 0;
  origin->left = frame->x * width;
  origin->top = frame->y * step;
  // The result carries a position only, so the size half is zeroed.
  origin->right = origin->bottom = 0;
  return 1;
}

void DrawHqCanvas(DibBitmap* canvas, DibBitmap* strip) {
  if (!canvas || !canvas->IsValid()) return;
  FillRect(canvas, 0, 0, canvas->GetWidth(), canvas->GetHeight(), NearestCanvasColour(canvas, 0, 0, 0));
  MapData::DrawOverviewToDib(canvas, strip, 0);
}

int GetSiteKindIncome(int kindIndex) { return kindIndex == 0 ? 500 : kindIndex == 1 ? 300 : 0; }

void CountEditorSites(EditSiteCounts* counts) {
  *counts = EditSiteCounts{};
  // The record is already zeroed, so without a map the caller gets zeros and not old figures.
  if (!MapData::HasImage()) return;
  // The tally has to be taken before GetSiteCount reads it below.
  MapData::CountSitesByOwner();
  for (int k = 0; k < kSiteKinds; k++)
    for (int o = 0; o < kSiteOwners; o++) {
      // Owners are 1-based in the map and 0-based in the record: three cities of owner 2 put 3 in
      // count[1][1] and 900 in income[1][1], and both go into the row, column and grand totals.
      const int n = MapData::GetSiteCount(o + 1, k), income = n * GetSiteKindIncome(k);
      counts->count[k][o] = n;
      counts->income[k][o] = income;
      counts->kindCount[k] += n;
      counts->kindIncome[k] += income;
      counts->ownerCount[o] += n;
      counts->ownerIncome[o] += income;
      counts->totalCount += n;
      counts->totalIncome += income;
    }
}

int GetSiteCountColumn(int owner) {
  // Listed rather than computed because the gaps are uneven, 58 or 59 pixels.
  static const int kColumns[kSiteOwners] = {54, 113, 171, 230, 289};
  return owner >= 1 && owner <= kSiteOwners ? kColumns[owner - 1] : kSiteCountTotalX;
}

void ComposeSiteCountCanvas(DibBitmap* canvas, DibBitmap* picture, const EditSiteCounts& counts,
                            std::vector<EditCanvasText>* texts) {
  // Cleared ahead of the canvas test, so a failed call leaves no texts from an earlier one.
  texts->clear();
  if (!canvas || !canvas->IsValid()) return;
  FillCanvasGrey(canvas);
  const int width = canvas->GetWidth();
  CopyDibRect(canvas, 0, 0, width, kSiteCountHeadHeight, picture, 0, 0);
  for (int k = 0; k < kSiteKinds; k++) {
    // Rows are 36 apart but the band is 35 high, leaving a grey line between them. The last row
    // covers 168-202, clear of the foot at 205.
    const int top = 24 + 36 * k;
    CopyDibRect(canvas, 0, top, width, kSiteCountRowHeight, picture, 0, kSiteCountRowTop);
    texts->push_back({5, 35 + 36 * k, LoadStringShort(kStringFirstKindName + k), 1});
    for (int o = 1; o <= kSiteOwners; o++) {
      // Each cell holds two lines, the count and 18 pixels below it the income; in the first row
      // they stand at y 25 and 43.
      texts->push_back({GetSiteCountColumn(o), top + 1, Number(counts.count[k][o - 1]), 0});
      texts->push_back({GetSiteCountColumn(o), top + 19, Number(counts.income[k][o - 1]), 0});
    }
    texts->push_back({kSiteCountTotalX, top + 1, Number(counts.kindCount[k]), 0});
    texts->push_back({kSiteCountTotalX, top + 19, Number(counts.kindIncome[k]), 0});
  }
  CopyDibRect(canvas, 0, kSiteCountFootY, width, kSiteCountFootHeight, picture, 0, kSiteCountFootTop);
  for (int o = 1; o <= kSiteOwners; o++) {
    texts->push_back({GetSiteCountColumn(o), kSiteCountFootY + 1, Number(counts.ownerCount[o - 1]), 0});
    texts->push_back({GetSiteCountColumn(o), kSiteCountFootY + 19, Number(counts.ownerIncome[o - 1]), 0});
  }
  texts->push_back({kSiteCountTotalX, kSiteCountFootY + 1, Number(counts.totalCount), 0});
  texts->push_back({kSiteCountTotalX, kSiteCountFootY + 19, Number(counts.totalIncome), 0});
}

void DrawTerrainInfoCanvas(DibBitmap* canvas, DibBitmap* title) {
  if (!canvas || !canvas->IsValid()) return;
  FillCanvasGrey(canvas);
  // Without the legend the canvas is still a usable grey background.
  if (title && title->IsValid())
    CopyDibRect(canvas, kTerrainTitleX, kTerrainTitleY, title->GetWidth(), title->GetHeight(), title, 0, 0);
}

int ScrollTerrainList(int position, int code, int thumb, int page) {
  // A page of 320 gives a last position of 280; a page of 600 or more gives 0, so there is nowhere
  // to scroll.
  const int last = kTerrainListRange - page > 0 ? kTerrainListRange - page : 0;
  switch (code) {
    case kScrollLineBack: return position > 0 ? position - 1 : position;
    case kScrollLineForward: return position < last ? position + 1 : position;
    case kScrollPageBack: return position - page > 0 ? position - page : 0;
    // From 200 with a page of 320 the sum is 520, so the result stops at 280.
    case kScrollPageForward: return position + page < last ? position + page : last;
    // Only these two codes read `thumb`; for the others its value does not matter.
    case kScrollThumbPosition:
    case kScrollThumbTrack: return Clamp(thumb, 0, last);
    case kScrollTop: return 0;
    case kScrollBottom: return last;
    default: return position;
  }
}
