// edit_tools.cpp -- the pen and its display, the tool applied at a point, the eyedropper and
// the editor's hooks into MapData.
#include "editor/edit_tools.h"

#include <cstdlib>

#include "editor/edit_hex_painter.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_windows.h"
#include "game/map_edit_hooks.h"

namespace {

DibBitmap* ViewSheet(unsigned message) {
  return reinterpret_cast<DibBitmap*>(SendEditorMessage(kEditMapView, message, 0, 0));
}

void ShowCurrentPen() {
  EditShowPen(MapData::GetPenTerrain(), MapData::GetPenOwner(), 0, ViewSheet(WM_EDIT_GETTERRAINSHEET));
}

int ClampToMap(int v) { return v < 0 ? 0 : (v >= kMapSize ? kMapSize - 1 : v); }

void ForgetCorners() {
  MapData::SetStartHex({-1, -1});
  MapData::SetEndHex({-1, -1});
}

int HasStart() {
  MapPoint start = MapData::GetStartHex();
  return start.x != -1 || start.y != -1;
}

// The label kind: a dialog for the hex; the canvas redrawn when it changed something.
void ApplyLabelTool(MapPoint hex) {
  const HexCell* cell = MapData::GetImageHex(hex.x, hex.y);
  if (!cell) return;
  WindowRef owner = GetEditorWindow(kEditMainWindow);
  int changed = 0;
  if (cell->terrain < kSiteCapital)
    changed = EditRunPlaceLabel(owner, hex.x, hex.y);
  else if (cell->site < kSiteCount)
    changed = EditRunSiteLabel(owner, cell->site);
  if (changed) MapData::DrawAllHexes(GetEditorWindow(kEditMapView));
}

// A line or box: the first application stores the start, the second paints.
int ApplyTwoCornerTool(int kind, MapPoint hex) {
  if (!HasStart()) {
    if (IsOnMap(hex.x, hex.y)) MapData::SetStartHex(hex);  // an operation never starts off the map
    return 0;
  }
  MapPoint start = MapData::GetStartHex();
  const int terrain = MapData::GetPenTerrain(), owner = MapData::GetPenOwner(), roads = MapData::GetPenRoadByte();
  if (kind == kDrawLine)
    MapData::PaintHexLine(start.x, start.y, hex.x, hex.y, terrain, owner, roads);
  else
    MapData::PaintHexBox(start.x, start.y, hex.x, hex.y, terrain, owner, roads);
  ForgetCorners();
  MapData::RedrawDirtyHexes();
  return 1;
}

// Copy and paste by copy state; 1 after a paste.
int ApplyCopyTool(MapPoint hex) {
  switch (MapData::GetCopyState()) {
    case kCopyPasted:
      MapData::SetCopyState(kCopyIdle);  // the click that follows a paste only ends it
      return 0;
    case kCopyIdle:
      if (!IsOnMap(hex.x, hex.y)) return 0;
      MapData::SetStartHex(hex);
      MapData::SetEndHex({-1, -1});
      MapData::ClearCopyBuffer();
      MapData::SetCopyState(kCopyChoosing);
      return 0;
    case kCopyChoosing: {
      MapPoint end = {ClampToMap(hex.x), ClampToMap(hex.y)};  // the block stays on the map
      MapPoint start = MapData::GetStartHex();
      MapData::SetEndHex(end);
      MapData::CopyBoxToBuffer(start.x, start.y, end.x, end.y);
      MapData::SetCopyState(kCopyCopied);
      return 0;
    }
    default: {  // copied: paste centred on the hex
      MapPoint start = MapData::GetStartHex(), end = MapData::GetEndHex();
      const short w = (short)abs(end.x - start.x), h = (short)abs(end.y - start.y);
      const short x0 = (short)(hex.x - w / 2), y0 = (short)(hex.y - h / 2);
      MapData::PasteCopyBuffer(x0, y0, x0 + w, y0 + h);
      MapData::SetCopyState(kCopyPasted);
      ForgetCorners();
      MapData::ClearCopyBuffer();
      MapData::RedrawDirtyHexes();
      return 1;
    }
  }
}

void OnPenPicked(int terrain, int owner) {
  SetPenTerrain(terrain);
  SetPenOwner(owner);
}

// The tool window follows road mode: its draw-kind and pen-kind buttons are greyed while it is
// on, and the pen shows the road.
void OnRoadModeChanged(int on) {
  WindowRef tool = GetEditorWindow(kEditToolWindow);
  for (int id = kToolDrawKindFirst; id <= kToolPenMega; id++) EditEnableControl(tool, id, !on);
  if (on) EditShowPen(kPenItemRoad, MapData::GetPenOwner(), 1, ViewSheet(WM_EDIT_GETTERRAINSHEET));
}

}  // namespace

void SetPenTerrain(int terrain) {
  MapData::SetPenTerrain(terrain);
  ShowCurrentPen();
}

void SetPenOwner(int owner) {
  MapData::SetPenOwner(owner);
  ShowCurrentPen();
}

void SetMarkCode(int code) {
  MapData::SetMarkCode(code);
  EditShowPen(code, 0, 0, ViewSheet(WM_EDIT_GETOVERLAYSHEET));
}

void ResetEditorTools() {
  MapData::SetRoadMode(0);
  SetPenTerrain(kTerrainPlain);
  SetPenOwner(0);
  MapData::SetPenRoadByte(0);
  MapData::SetNeighbourPen(0);
  MapData::SetDrawKind(kDrawPen);
}

void EditApplyToolAtHex(MapPoint pixel) {
  if (!MapData::HasImage()) return;
  MapPoint hex = MapData::PixelToHex(nullptr, pixel.x, pixel.y);
  if (MapData::GetDrawKind() == kDrawLabel) {  // the label kind wins over road mode
    ApplyLabelTool(hex);
    return;
  }
  const int kind = MapData::IsRoadMode() ? kDrawLine : MapData::GetDrawKind();
  int edited = 0;
  switch (kind) {
    case kDrawPen:
    case kDrawRoadErase:
      MapData::PaintHex(hex.x, hex.y, MapData::GetPenTerrain(), MapData::GetPenOwner(), MapData::GetPenRoadByte());
      edited = 1;
      break;
    case kDrawLine:
    case kDrawBox:
      edited = ApplyTwoCornerTool(kind, hex);
      break;
    case kDrawCopy:
      edited = ApplyCopyTool(hex);
      break;
    default:
      break;
  }
  if (edited) RefreshEditorCountWindows();
}

int EditPickHex(MapPoint pixel) { return MapData::PickHex(pixel); }

void InstallEditorMapHooks() {
  MapEditHooks hooks = {};
  hooks.drawHex = EditDrawHex;
  hooks.beforeDrawAllHexes = EditCopyUnderlayToTarget;
  hooks.penPicked = OnPenPicked;
  hooks.roadModeChanged = OnRoadModeChanged;
  SetMapEditHooks(&hooks);
}
