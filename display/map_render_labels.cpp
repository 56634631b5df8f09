// map_render_labels.cpp -- the map's text labels: which label a hex shows, and the layout that
// centres each label on its hex, keeps it inside the view and stops it short of the next one.
//
// Design notes:
//  1. Two passes over the visible hexes, rows then columns: the first records the byte length
//     of each hex's label (LabelLengthGrid), the second lays out and draws. A label that would
//     reach over the next label on its row makes that label start at a column of its own
//     (LabelStartGrid), and is itself cut to end where the next one starts.
//  2. A text of n bytes at font height f is n f / 2 pixels wide (the game's fixed-pitch font).
//  3. Positions are view pixels and view columns; the layout is a list of labels to draw
//     (LayOutMapLabels), and the drawing itself goes to DrawMapLabelText.
#include <cstdio>
#include <cstring>

#include "display/label_hide.h"
#include "display/map_render.h"
#include "display/view_geometry.h"
#include "game/control_predicates.h"
#include "game/fog_of_war.h"
#include "game/game_tables.h"
#include "game/settings.h"

namespace {

u8 g_indexGrid[kHexCount];
u8 g_lengthGrid[kHexCount];
u8 g_drawnGrid[kHexCount];
u8 g_startGrid[kHexCount];

constexpr uint32_t Rgb(int r, int g, int b) { return (uint32_t)r | ((uint32_t)g << 8) | ((uint32_t)b << 16); }

const uint32_t kVictoryColours[kNationCount] = {Rgb(0, 255, 255), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(255, 255, 0)};
const uint32_t kNationShadows[kNationCount] = {Rgb(0, 0, 128), Rgb(128, 0, 0), Rgb(0, 128, 0), Rgb(128, 128, 0)};
const uint32_t kWhite = Rgb(255, 255, 255), kBlack = 0;

int Hex(int x, int y) { return y * kMapSize + x; }

// The label row's name as text.
void RowName(const LabelRecord& row, char* out) { CopyFieldText(out, row.name, sizeof row.name); }

int IsVictoryRow(int r) { return r >= 0 && r < kLabelCount && r % kLabelsPerNation >= 8; }
int IsUnitOrSiteRow(int r) { return r >= 0 && r < kLabelCount && r % kLabelsPerNation < 8; }
int RowNation(int r) { return r / kLabelsPerNation + 1; }

void VictoryText(int r, char* text, uint32_t* colour, uint32_t* shadow) {
  char name[sizeof(LabelRecord::name) + 1];
  RowName(GetLabelTable()[r], name);
  snprintf(text, kLabelTextSize, "☆%s☆", name);
  *colour = kVictoryColours[RowNation(r) - 1];
  *shadow = kBlack;
}

void NationText(int r, char* text, uint32_t* colour, uint32_t* shadow) {
  RowName(GetLabelTable()[r], text);
  *colour = kWhite;
  *shadow = kNationShadows[RowNation(r) - 1];
}

// Step 1: a victory-condition label carried by the hex's party, else one placed on its site (a
// garrison without a victory label of its own leaves the site's label in sight).
int FindVictoryLabel(int x, int y, const HexCell* cell, int viewer, char* text, uint32_t* colour, uint32_t* shadow) {
  const PartyRecord* party = GetParty(cell->party);
  if (party && party->weapon != kNoIndex && !IsPartyWalking(cell->party)) {
    for (u8 r : party->labelSlots) {
      if (IsVictoryRow(r) && !GetLabelTable()[r].breached && IsHexVisibleToNation(x, y, viewer)) {
        VictoryText(r, text, colour, shadow);
        return 1;
      }
    }
  }
  if (!GetSite(cell->site)) return 0;
  for (int r = 0; r < kLabelCount; r++) {
    const LabelRecord& row = GetLabelTable()[r];
    if (IsVictoryRow(r) && row.onMap && row.x == x && row.y == y && row.target == cell->site && !row.breached &&
        IsHexVisibleToNation(x, y, viewer)) {
      VictoryText(r, text, colour, shadow);
      return 1;
    }
  }
  return 0;
}

}  // namespace

u8* GetLabelIndexGrid() { return g_indexGrid; }
u8* GetLabelLengthGrid() { return g_lengthGrid; }
u8* GetLabelDrawnGrid() { return g_drawnGrid; }
u8* GetLabelStartGrid() { return g_startGrid; }

void BuildPlaceNameIndex() {
  memset(g_indexGrid, kNoIndex, sizeof g_indexGrid);
  const PlaceLabel* labels = GetPlaceLabelTable();
  for (int i = 0; i < kGamePlaceLabelCount; i++)
    if (IsOnMap(labels[i].x, labels[i].y) && g_indexGrid[Hex(labels[i].x, labels[i].y)] == kNoIndex)
      g_indexGrid[Hex(labels[i].x, labels[i].y)] = (u8)i;
  memset(g_lengthGrid, 0, sizeof g_lengthGrid);
  memset(g_drawnGrid, 0, sizeof g_drawnGrid);
  memset(g_startGrid, kNoIndex, sizeof g_startGrid);
}

int FindHexLabel(int x, int y, char text[kLabelTextSize], uint32_t* colour, uint32_t* shadow) {
  text[0] = 0;
  if (!IsOnMap(x, y)) return 0;
  const EnvironmentSettings* env = GetEnvironmentSettings();
  const HexCell* cell = GetHexCell(x, y);
  const int viewer = GetGameHeader()->sightNation;
  const int viewerHere = viewer >= 1 && viewer <= kNationCount && IsNationLocalHuman(viewer);
  if (env->winSw && FindVictoryLabel(x, y, cell, viewer, text, colour, shadow)) return text[0] != 0;
  const PartyRecord* party = GetParty(cell->party);
  if (env->partySw && party && party->weapon != kNoIndex && viewerHere && IsHexVisibleToNation(x, y, viewer)) {
    for (u8 r : party->labelSlots) {
      if (IsUnitOrSiteRow(r) && RowNation(r) == viewer) {
        NationText(r, text, colour, shadow);
        return text[0] != 0;
      }
    }
  }
  if (!env->buildSw) return 0;
  if (viewerHere) {
    for (int k = 0; k < 8; k++) {
      const int r = (viewer - 1) * kLabelsPerNation + k;
      const LabelRecord& row = GetLabelTable()[r];
      if (row.onMap && row.x == x && row.y == y && row.target != kNoIndex) {
        NationText(r, text, colour, shadow);
        return text[0] != 0;
      }
    }
  }
  *colour = kWhite;
  *shadow = kBlack;
  const SiteRecord* site = GetSite(cell->site);
  if (site && site->nameShown && !site->victoryFlag && site->nameLabelOn) {
    CopyFieldText(text, site->name, sizeof site->name);
  } else if (g_indexGrid[Hex(x, y)] < kGamePlaceLabelCount) {
    CopyFieldText(text, GetPlaceLabelTable()[g_indexGrid[Hex(x, y)]].name, sizeof(PlaceLabel::name));
  }
  return text[0] != 0;
}

namespace {

int CeilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }

int BoxLeft(int column, int row) {
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  return x;
}

// The label each visible hex shows, found by the measuring pass for the laying out.
struct FoundLabel {
  char text[kLabelTextSize];
  uint32_t colour, shadow;
};
FoundLabel g_found[kHexCount];

// Lays out the label of view hex (column, row), map hex (x, y), found by the measuring pass,
// and adds it to `out`.
void LayOutHexLabel(int column, int row, int x, int y, int f, std::vector<MapLabelOp>* out) {
  char text[kLabelTextSize];
  const FoundLabel& found = g_found[Hex(x, y)];
  memcpy(text, found.text, sizeof text);
  const uint32_t colour = found.colour, shadow = found.shadow;
  const ViewGeometry* view = GetViewGeometry();
  const int w = view->hexWidth, odd = row & 1, visibleWidth = view->visibleColumns * w;
  int top, boxLeft;
  HexToViewPixel(column, row, &boxLeft, &top);
  int width = (int)strlen(text) * f / 2;
  const int centred = boxLeft + w / 2 - width / 2;
  const u8 start = g_startGrid[Hex(x, y)];
  const int pushed = start != kNoIndex;
  int left = centred, clippedLeft = 0, clippedRight = 0, span;
  if (pushed) {
    left = BoxLeft(start, row);
    clippedRight = left + width >= visibleWidth;
    span = clippedRight ? (width / w + 1) / 2 : CeilDiv(width, w) / 2 + CeilDiv(left - centred, w);
  } else {
    if (left < 0) {
      left = odd ? w / 2 : 0;
      clippedLeft = 1;
    }
    if (left + width >= visibleWidth) {
      left = visibleWidth - 4 - width + (odd ? w / 2 : 0);
      clippedRight = 1;
    }
    span = clippedLeft || column == 0 ? CeilDiv(width, w) : (width / w + 1) / 2;
  }
  // The next label on the row, and whether it must start at a column of its own.
  int limitColumn = -1, hasNext = 0;
  for (int i = 1; column + i < view->visibleColumns; i++) {
    const int nx = x + i;
    if (nx >= kMapSize || !g_lengthGrid[Hex(nx, y)]) continue;
    hasNext = 1;
    if (i == 1 || i <= span) {
      limitColumn = column + i;
    } else {
      const int nextWidth = g_lengthGrid[Hex(nx, y)] * f / 2;
      const int nextCentred = BoxLeft(column + i, row) + w / 2 - nextWidth / 2;
      int naturalColumn, naturalRow;
      if (nextCentred >= 0 && PixelToHex(nextCentred, top + w / 2, &naturalColumn, &naturalRow) &&
          naturalColumn < column + span + 1)
        limitColumn = column + span + 1;
    }
    if (limitColumn >= 0) g_startGrid[Hex(nx, y)] = (u8)limitColumn;
    break;
  }
  if (pushed && clippedRight) {
    width = hasNext ? w : visibleWidth - left;
  } else if (limitColumn >= 0) {
    width = BoxLeft(limitColumn, row) - left;
  }
  if (width <= 0) return;
  TruncateSjisToWidth(text, width, f);
  if (!text[0]) return;
  MapLabelOp op = {};
  op.hex = Hex(x, y);
  MapLabelDraw& label = op.draw;
  label.x = left;
  label.y = top + (w - f) / 2;
  label.width = width;
  label.height = f;
  static_assert(sizeof label.text == kLabelTextSize, "a label's text fits its drawing");
  memcpy(label.text, text, strlen(text) + 1);
  label.textColour = colour;
  label.shadowColour = shadow;
  out->push_back(op);
  g_drawnGrid[Hex(x, y)] = 1;
}

}  // namespace

void DrawMapLabels() {
  std::vector<MapLabelOp> labels;
  LayOutMapLabels(&labels);
  for (const MapLabelOp& op : labels) DrawMapLabelText(&op.draw);
}

int SameMapLabel(const MapLabelDraw& a, const MapLabelDraw& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.textColour == b.textColour &&
         a.shadowColour == b.shadowColour && strcmp(a.text, b.text) == 0;
}

ViewRect MapLabelExtent(const MapLabelDraw& label) {
  return ViewRect{label.x, label.y, label.x + label.width + 3, label.y + label.height + 1};
}

void LayOutMapLabels(std::vector<MapLabelOp>* out) {
  out->clear();
  const EnvironmentSettings* env = GetEnvironmentSettings();
  if (IsLabelHideKeyDown() || (!env->partySw && !env->buildSw && !env->winSw)) return;
  const int f = env->fontStatus ? 14 : 12;
  memset(g_lengthGrid, 0, sizeof g_lengthGrid);
  memset(g_drawnGrid, 0, sizeof g_drawnGrid);
  memset(g_startGrid, kNoIndex, sizeof g_startGrid);
  const ViewGeometry* view = GetViewGeometry();
  for (int pass = 0; pass < 2; pass++) {
    for (int row = 0; row < view->visibleRows; row++) {
      for (int column = 0; column < view->visibleColumns; column++) {
        const int x = view->originColumn + column, y = view->originRow + row;
        if (!IsOnMap(x, y) || x >= view->mapSize || y >= view->mapSize) continue;
        if (pass == 0) {
          FoundLabel& found = g_found[Hex(x, y)];
          found.colour = found.shadow = 0;
          if (FindHexLabel(x, y, found.text, &found.colour, &found.shadow)) g_lengthGrid[Hex(x, y)] = (u8)strlen(found.text);
        } else if (g_lengthGrid[Hex(x, y)]) {
          LayOutHexLabel(column, row, x, y, f, out);
        }
      }
    }
  }
}
