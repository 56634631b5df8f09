// edit_view.cpp -- the map view's state, message handlers, scrolling and mouse handling.
#include "editor/edit_view.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/edit_hex_painter.h"
#include "editor/edit_settings.h"
#include "editor/edit_tools.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_undo.h"
#include "editor/edit_windows.h"
#include "graphics/blitters.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/string_table.h"
#include "support/disk_file.h"

namespace {

// Runs the map view: it owns the canvas and picture sheets, turns mouse positions into tool calls,
// scrolls, and exports the map as bitmaps. MapData does the drawing but holds the sheet pointers
// it was last given, so code that replaces a sheet or changes the hex size must hand them over
// again through SetEditViewSheets. Mouse handlers add the scroll origin to get a canvas point,
// apply the tool there, and return flags telling the caller to repaint or to take or release
// capture. A press, its moves and its release are tied together by the capture flag and the
// pressed hex.
enum {
  kMaxUnderlayFileSize = 64 * 1024 * 1024,  // a picture file larger than this is not read
};

// A sheet by name; null when it could not be loaded (its loader showed why).
DibBitmap* LoadSheet(const char* name) {
  DibBitmap* sheet = new (std::nothrow) DibBitmap(name);
  if (sheet && !sheet->IsValid()) {
    delete sheet;
    sheet = nullptr;
  }
  return sheet;
}

// Takes the pointer by reference so that the owner's field becomes null; a second call on the same
// field then does nothing.
void DeleteBitmap(DibBitmap*& bitmap) {
  delete bitmap;
  bitmap = nullptr;
}

WindowRef MainWindow() { return GetEditorWindow(kEditMainWindow); }
WindowRef ToolWindow() { return GetEditorWindow(kEditToolWindow); }

// ---- check routines: menu, tool window and settings key follow a view switch ----

int CheckHexSize(int size) {
  WindowRef main = MainWindow();
  // Without a main window neither the controls nor the saved setting is touched. The other check
  // routines keep the same rule.
  if (!main) return 0;
  EditCheckMenuItem(main, kCmdHexSize32, size == 32);
  EditCheckMenuItem(main, kCmdHexSize16, size != 32);
  EditCheckRadio(ToolWindow(), kToolHexSize16, kToolHexSize32, size == 32 ? kToolHexSize32 : kToolHexSize16);
  // The stored value is an index and not the size: 0 for 32 pixels, 1 for 16.
  WriteEditorEnvironInt("HexSize", size == 32 ? 0 : 1);
  return 1;
}

int CheckHexFrame(int on) {
  WindowRef main = MainWindow();
  if (!main) return 0;
  EditCheckMenuItem(main, kCmdHexFrame, on);
  EditCheckButton(ToolWindow(), kToolHexFrame, on);
  // Stored inverted: 0 means the frame is shown, 1 that it is hidden.
  WriteEditorEnvironInt("HexFrame", on ? 0 : 1);
  return 1;
}

int CheckDrawKind(int kind) {
  WindowRef main = MainWindow();
  if (!main) return 0;
  // The menu items are independent check marks, so the old one has to be cleared by hand; the tool
  // window's radio group does that itself.
  for (int i = 0; i <= kDrawLabel; i++) EditCheckMenuItem(main, kCmdDrawKindFirst + i, 0);
  EditCheckMenuItem(main, kCmdDrawKindFirst + kind, 1);
  EditCheckRadio(ToolWindow(), kToolDrawKindFirst, kToolDrawKindFirst + kDrawLabel, kToolDrawKindFirst + kind);
  WriteEditorEnvironInt("DrawKind", kind);
  return 1;
}

int CheckPenKind(int kind) {
  WindowRef main = MainWindow();
  if (!main) return 0;
  EditCheckMenuItem(main, kCmdPenSingle, kind == 0);
  EditCheckMenuItem(main, kCmdPenMega, kind != 0);
  EditCheckRadio(ToolWindow(), kToolPenSingle, kToolPenMega, kind == 0 ? kToolPenSingle : kToolPenMega);
  WriteEditorEnvironInt("PenKind", kind);
  return 1;
}

// ---- pictures ----

// The index of `colour` in `table` nearest to it, never 0 (the painters' transparent key).
u8 NearestNonKeyColour(const DibColor* table, int count, const DibColor& colour) {
  // The largest possible distance is 3 * 255 * 255 = 195075, far below 1 << 30, so the first
  // candidate is always accepted. A table with fewer than two colours gives index 1.
  int best = 1, bestDistance = 1 << 30;
  for (int i = 1; i < count; i++) {
    int dr = table[i].red - colour.red, dg = table[i].green - colour.green, db = table[i].blue - colour.blue;
    int distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index when two colours are equally near.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return (u8)best;
}

// Copies `picture` into `target` at (0, 0) at its own size, its colours matched to the target's.
// An 8-bit picture is matched through its table; one of another depth (a scan of 24 bits) pixel
// by pixel, each colour matched once.
void DrawPictureMatched(DibBitmap* target, const DibBitmap* picture) {
  if (!target->IsEightBit()) return;
  // Clipped to the smaller of the two sizes: a larger picture loses its right and bottom parts, a
  // smaller one leaves the rest of the target as it was.
  const int w = picture->GetWidth() < target->GetWidth() ? picture->GetWidth() : target->GetWidth();
  const int h = picture->GetHeight() < target->GetHeight() ? picture->GetHeight() : target->GetHeight();
  if (picture->IsEightBit()) {
    u8 map[256];
    // Matching the 256 table entries once replaces a search of the target's table for each pixel.
    for (int i = 0; i < 256; i++) map[i] = NearestNonKeyColour(target->GetColors(), target->GetColorCount(), picture->GetColors()[i]);
    for (int y = 0; y < h; y++) {
      const u8* from = picture->GetPixelAddress(0, y);
      u8* to = target->GetPixelAddress(0, y);
      for (int x = 0; x < w; x++) to[x] = map[from[x]];
    }
    return;
  }
  // Remembers the match for each distinct colour, because a full table search per pixel would be
  // slow on a canvas of 1552 x 1160.
  std::unordered_map<uint32_t, u8> matched;
  for (int y = 0; y < h; y++) {
    u8* to = target->GetPixelAddress(0, y);
    for (int x = 0; x < w; x++) {
      const uint32_t c = picture->GetPixelColor(x, y);  // 0x02BBGGRR
      auto it = matched.find(c);
      if (it == matched.end()) {
        // Unpacks the bytes in the order blue, green, red: 0x02102030 becomes blue 0x10, green
        // 0x20, red 0x30. The top byte is dropped.
        const DibColor colour = {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c, 0};
        it = matched.emplace(c, NearestNonKeyColour(target->GetColors(), target->GetColorCount(), colour)).first;
      }
      to[x] = it->second;
    }
  }
}

// Halves `from` (1552 x 1160) into the top-left 776 x 580 of `to`.
void DrawHalfSize(DibBitmap* to, const DibBitmap* from) {
  for (int y = 0; y < kCanvasHeight / 2; y++) {
    const u8* row = from->GetPixelAddress(0, y * 2);
    u8* out = to->GetPixelAddress(0, y);
    // Takes every second pixel of every second row, so (3, 2) comes from (6, 4). The values are
    // colour indices, so averaging neighbours would give unrelated colours.
    for (int x = 0; x < kCanvasWidth / 2; x++) out[x] = row[x * 2];
  }
}

// An 8-bit BMP file read without the loader's own box; null when it is not one.
std::unique_ptr<DibBitmap> ReadPictureFile(const char* path) {
  // A null path becomes size -1 and is rejected together with missing and empty files by the next
  // test.
  const int32_t size = path ? GetDiskFileSize(path) : -1;
  if (size <= 0 || size > kMaxUnderlayFileSize) return nullptr;
  std::vector<uint8_t> bytes((size_t)size);
  uint32_t got = 0;
  // A short read counts as failure, so a partly filled buffer is never parsed.
  if (!ReadWholeFile(path, bytes.data(), (uint32_t)size, &got) || got != (uint32_t)size) return nullptr;
  std::unique_ptr<DibBitmap> picture(new (std::nothrow) DibBitmap());
  if (!picture || !picture->LoadFromMemory(bytes.data(), bytes.size(), path)) return nullptr;
  return picture;
}

// Draws the whole map at `size` into `target` (white first) without touching the view's state.
void DrawMapInto(EditViewState* view, DibBitmap* target, int size) {
  // Leaves MapData set to this size and target. The caller has to put the view's own settings back
  // afterwards.
  MapData::SetHexPixelSize(size);
  MapData::SetSpriteSheets(target, size == 32 ? view->terrain32 : view->terrain16, view->overlaySheet,
                           view->markSheet, view->maskSheet, view->underlay32, view->underlay16);
  FillBitmapWhite(target);
  MapData::DrawAllHexes(nullptr);
}

MapPoint CanvasPoint(const EditViewState* view, MapPoint client) {
  // With the view scrolled to (100, 50), client point (10, 20) is canvas point (110, 70).
  return MapPoint{client.x + view->originX, client.y + view->originY};
}

MapPoint HexAt(MapPoint canvas) { return MapData::PixelToHex(nullptr, canvas.x, canvas.y); }

int IsFreeStrokeKind() {
  const int kind = MapData::GetDrawKind();
  // Road mode is excluded because the tool then acts as a line, which needs a start and an end
  // instead of painting along the drag.
  return (kind == kDrawPen || kind == kDrawRoadErase) && !MapData::IsRoadMode();
}

void ResetPress(EditViewState* view) {
  // (-1, -1) equals no hex on the map, so it stands for "no press".
  view->pressX = -1;
  view->pressY = -1;
}

}  // namespace

// ---- state ----

EditViewState* CreateEditViewState(WindowRef window) {
  EditViewState* view = new (std::nothrow) EditViewState();
  if (!view) return nullptr;
  view->terrain32 = LoadSheet("terares.bmp");
  view->terrain16 = LoadSheet("terare16.bmp");
  view->overlaySheet = LoadSheet("Edittera.bmp");
  view->markSheet = LoadSheet("Zrmark8.bmp");
  view->maskSheet = LoadSheet("Teramsk8.bmp");
  // The canvas takes the sheets' colours, so that their pixels copy unchanged.
  DibColor colours[256] = {};
  // If the terrain sheet did not load, the table stays all zero and the canvas is still created.
  if (view->terrain32) view->terrain32->GetColorTable(0, 256, colours);
  view->canvas = new (std::nothrow) DibBitmap(window, kCanvasWidth, kCanvasHeight, colours);
  FillBitmapWhite(view->canvas);
  view->hexSize = 16;
  MapData::SetHexPixelSize(16);
  ResetPress(view);
  // Comes last because it reads both the canvas and the hex size set above.
  SetEditViewSheets(view);
  return view;
}

void DestroyEditViewState(EditViewState* view) {
  if (!view) return;
  // MapData must let go of the bitmaps before they are deleted. The test leaves it alone when it
  // already draws to some other target.
  if (MapData::GetTargetSheet() == view->canvas)
    MapData::SetSpriteSheets(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  DibBitmap** all[] = {&view->canvas, &view->underlay32, &view->underlay16, &view->terrain32,
                       &view->terrain16, &view->overlaySheet, &view->markSheet, &view->maskSheet};
  for (DibBitmap** bitmap : all) DeleteBitmap(*bitmap);
  delete view;
}

void SetEditViewSheets(EditViewState* view) {
  if (!view) return;
  // Only the terrain sheet is chosen here by hex size; both underlays are always passed.
  MapData::SetSpriteSheets(view->canvas, view->hexSize == 32 ? view->terrain32 : view->terrain16, view->overlaySheet,
                           view->markSheet, view->maskSheet, view->underlay32, view->underlay16);
}

// ---- private messages ----

void EditViewRedraw(EditViewState* view) {
  if (!view) return;
  SetEditViewSheets(view);
  // Whitened before drawing so that nothing of the previous picture, such as hexes at the other
  // size, remains around the new ones.
  FillBitmapWhite(view->canvas);
  MapData::DrawAllHexes(GetEditorWindow(kEditMapView));
  EditViewClamp(view);
}

void EditViewSetHexSize(EditViewState* view, int size) {
  if (!view) return;
  // Any value other than 32 falls back to 16.
  size = size == 32 ? 32 : 16;
  // Stored before SetEditViewSheets, which picks the terrain sheet from it.
  view->hexSize = (int16_t)size;
  CheckHexSize(size);
  MapData::SetHexPixelSize(size);
  SetEditViewSheets(view);
  EditViewRedraw(view);
}

void EditViewSetHexFrame(EditViewState* view, intptr_t how) {
  if (!view) return;
  // 0 toggles the frame, 1 turns it on, and any other value turns it off. The current state has to
  // be read before SetHexFrame changes it.
  const int on = how == 0 ? !MapData::GetHexFrame() : how == 1;
  CheckHexFrame(on);
  MapData::SetHexFrame(on);
  SetEditViewSheets(view);
  MapData::DrawAllHexes(GetEditorWindow(kEditMapView));
}

void EditViewSetDrawKind(EditViewState*, int kind) {
  // Rejected before the check routine, which would otherwise tick a command outside the group and
  // save the bad number.
  if (kind < kDrawPen || kind > kDrawLabel) return;
  CheckDrawKind(kind);
  MapData::SetDrawKind(kind);
}

void EditViewSetPenKind(EditViewState*, int kind) {
  CheckPenKind(kind);
  MapData::SetNeighbourPen(kind != 0);
}

void EditViewResetDocument(EditViewState* view) {
  if (!view) return;
  DeleteBitmap(view->underlay32);
  DeleteBitmap(view->underlay16);
  // Replaces the pointers to the two deleted underlays that MapData still holds. The canvas is
  // only whitened; no hexes are drawn here.
  SetEditViewSheets(view);
  FillBitmapWhite(view->canvas);
}

int EditViewLoadUnderlay(EditViewState* view, WindowRef window, const char* path) {
  if (!view || !view->canvas || !view->canvas->IsValid()) return 0;
  // Read before the old underlay is deleted, so an unreadable file leaves the current one in
  // place.
  std::unique_ptr<DibBitmap> picture = ReadPictureFile(path);
  if (!picture) {
    char caption[80];
    LoadStringInto(1, caption, sizeof caption);
    ShowMessageBox(window, "下絵BMPの読み込みに失敗しました", caption, kMbOk);
    return 0;
  }
  DeleteBitmap(view->underlay32);
  DeleteBitmap(view->underlay16);
  view->underlay32 = new (std::nothrow) DibBitmap(window, kCanvasWidth, kCanvasHeight, view->canvas->GetColors());
  view->underlay16 = new (std::nothrow) DibBitmap(window, kCanvasWidth, kCanvasHeight, view->canvas->GetColors());
  // Both sizes or neither: if one allocation fails the other is dropped too, and the sheets are
  // set again so that MapData does not keep the deleted ones.
  if (!view->underlay32 || !view->underlay32->IsValid() || !view->underlay16 || !view->underlay16->IsValid()) {
    DeleteBitmap(view->underlay32);
    DeleteBitmap(view->underlay16);
    SetEditViewSheets(view);
    return 0;
  }
  FillBitmapWhite(view->underlay32);
  FillBitmapWhite(view->underlay16);
  DrawPictureMatched(view->underlay32, picture.get());
  // Made from the finished large underlay, so its colours are already matched. The small one has
  // the full canvas size, but only its top-left quarter is filled; the rest stays white.
  DrawHalfSize(view->underlay16, view->underlay32);
  SetEditViewSheets(view);
  return 1;
}

int EditViewExportPictures(EditViewState* view, WindowRef window, const char* name) {
  if (!view || !name || !view->canvas) return 0;
  const int frame = MapData::GetHexFrame();
  // The exported pictures carry no hex frame; the user's setting is saved above and put back at
  // the end.
  MapData::SetHexFrame(0);
  const std::string base = std::string(GetEditorSavePath()) + name;
  // The 32-pixel picture is drawn on the view's own canvas, overwriting what was shown there.
  DrawMapInto(view, view->canvas, 32);
  int ok = SaveBitmapFile((base + ".bml").c_str(), view->canvas, view->canvas->GetColors());
  {
    DibBitmap small(window, kCanvasWidth / 2, kCanvasHeight / 2, view->canvas->GetColors());
    DrawMapInto(view, &small, 16);
    // The save stands before && so that the small picture is written even when the large one
    // failed; the result is 1 only if both succeeded.
    ok = SaveBitmapFile((base + ".bms").c_str(), &small, small.GetColors()) && ok;
  }
  MapData::SetHexFrame(frame);
  // Redraws the overwritten canvas and points MapData back to it. Until then its target is the
  // local bitmap, which no longer exists after the block.
  EditViewSetHexSize(view, view->hexSize);
  return ok;
}

// ---- scrolling ----

int EditViewScroll(EditViewState* view, int horizontal, int code, int position) {
  if (!view) return 0;
  const int page = horizontal ? view->clientWidth : view->clientHeight;
  const int extent = horizontal ? kCanvasWidth : kCanvasHeight;
  int origin = horizontal ? view->originX : view->originY;
  // The largest origin that still fills the client: a canvas 1552 wide in a client of 800 gives
  // 752.
  int last = extent - page;
  if (last < 0) last = 0;  // a client larger than the canvas never scrolls
  switch (code) {
    case kScrollLineBack:
      // Only the line steps, one pixel each, return 0 at an end. The other codes return 1 even if
      // the origin stays the same.
      if (origin <= 0) return 0;
      origin--;
      break;
    case kScrollLineForward:
      if (origin >= last) return 0;
      origin++;
      break;
    case kScrollPageBack:
      origin = origin - page < 0 ? 0 : origin - page;
      break;
    case kScrollPageForward:
      // From 500 with a page of 800 the sum 1300 passes 752, so the origin stops at 752.
      origin = origin + page > last ? last : origin + page;
      break;
    case kScrollThumbPosition:
    case kScrollThumbTrack:
      origin = position > last ? last : (position < 0 ? 0 : position);
      break;
    case kScrollTop:
      origin = 0;
      break;
    case kScrollBottom:
      origin = last;
      break;
    default:
      break;
  }
  if (horizontal)
    view->originX = (int16_t)origin;
  else
    view->originY = (int16_t)origin;
  return 1;
}

void EditViewClamp(EditViewState* view) {
  if (!view) return;
  auto clamp = [](int origin, int client, int extent) {
    // A client at least as large as the canvas pins the origin to 0. Otherwise the far edge limits
    // it: origin 900 with a client of 800 becomes 752.
    if (client >= extent) return 0;
    if (origin > extent - client) origin = extent - client;
    return origin < 0 ? 0 : origin;
  };
  view->originX = (int16_t)clamp(view->originX, view->clientWidth, kCanvasWidth);
  view->originY = (int16_t)clamp(view->originY, view->clientHeight, kCanvasHeight);
}

void EditViewSetOrigin(EditViewState* view, int x, int y) {
  if (!view) return;
  // Limited to the canvas before the cast, since a value such as 40000 does not fit 16 bits.
  // EditViewClamp then takes off the client size.
  view->originX = (int16_t)(x < 0 ? 0 : (x > kCanvasWidth ? kCanvasWidth : x));
  view->originY = (int16_t)(y < 0 ? 0 : (y > kCanvasHeight ? kCanvasHeight : y));
  EditViewClamp(view);
}

void NotifyHqOfViewOrigin(const EditViewState* view) {
  if (!view) return;
  EditRect rect = {view->originX, view->originY, view->clientWidth, view->clientHeight};
  // The rectangle is a local, so its address is valid only during this call and the receiver has
  // to copy what it needs.
  SendEditorMessage(kEditHqWindow, WM_EDIT_SETORIGIN, 0, reinterpret_cast<intptr_t>(&rect));
}

// ---- mouse ----

int EditViewLeftDown(EditViewState* view, MapPoint client) {
  // A second press while one is being tracked is ignored, so it cannot replace the undo snapshot
  // in the middle of a stroke.
  if (!view || view->capture) return 0;
  WindowRef main = MainWindow();
  // A new edit makes the old redo map meaningless, so both files go first. The snapshot must then
  // be taken before the tool changes the map; it holds the state before the whole stroke, not
  // before each hex.
  ClearUndoRedo(main);
  SaveUndoSnapshot(main);
  MarkEditorDocumentModified();
  const MapPoint canvas = CanvasPoint(view, client);
  // The label tool opens a dialog, so the press is complete in itself: no capture is taken, and
  // the release is ignored.
  if (MapData::GetDrawKind() == kDrawLabel) {
    EditApplyToolAtHex(canvas);
    return kViewRepaint;
  }
  const MapPoint hex = HexAt(canvas);
  view->capture = 1;
  view->pressX = (int16_t)hex.x;
  view->pressY = (int16_t)hex.y;
  if (IsOnMap(hex.x, hex.y)) {
    // For the pen this paints the pressed hex. For a line or box it stores the start, and for copy
    // it moves the copy state on.
    EditApplyToolAtHex(canvas);
    return kViewCapture | kViewRepaint;
  }
  // A press off the map starts nothing. Both flags are returned, and the later release is ignored
  // because capture is 0 again.
  ResetPress(view);
  view->capture = 0;
  return kViewCapture | kViewReleaseCapture;
}

int EditViewMouseMove(EditViewState* view, MapPoint client, int leftDown) {
  if (!view) return 0;
  const MapPoint canvas = CanvasPoint(view, client);
  const MapPoint hex = HexAt(canvas);
  char text[40];
  snprintf(text, sizeof text, "座標(x,y) = (%2d,%2d)", hex.x, hex.y);
  EditSetControlText(ToolWindow(), kToolPointerHex, text);
  const int kind = MapData::GetDrawKind();
  if (kind == kDrawLabel) return 0;
  // Only a press in the view paints (that press took the undo state and marked the document);
  // a drag that began elsewhere (a tool window dragged by its caption) and enters the view with
  // the button down counts as a move with the button up.
  if (!leftDown || !view->capture) {
    // With the button up, only a copy in progress is tracked, for instance a copied block waiting
    // to be pasted.
    if (kind == kDrawCopy && MapData::GetCopyState() != kCopyIdle && MapData::TrackEditTool(canvas)) return kViewRepaint;
    return 0;
  }
  if (IsFreeStrokeKind()) {
    // The press has already painted this hex. It stays the reference for the whole stroke, so
    // other hexes are painted on each move over them.
    if (hex.x == view->pressX && hex.y == view->pressY) return 0;
    EditApplyToolAtHex(canvas);
    return kViewRepaint;
  }
  return MapData::TrackEditTool(canvas) ? kViewRepaint : 0;
}

int EditViewLeftUp(EditViewState* view, MapPoint client) {
  if (!view || MapData::GetDrawKind() == kDrawLabel || !view->capture) return 0;
  // Cleared before the tool runs, so that the next press is accepted again.
  view->capture = 0;
  int result = kViewReleaseCapture;
  const MapPoint canvas = CanvasPoint(view, client);
  const MapPoint hex = HexAt(canvas);
  // A pen released on its pressed hex has nothing left to paint. Line, box and copy always go on,
  // since the release gives them their second point; a line released where it began is still
  // applied.
  if (!IsFreeStrokeKind() || hex.x != view->pressX || hex.y != view->pressY) {
    EditApplyToolAtHex(canvas);
    result |= kViewRepaint;
  }
  ResetPress(view);
  return result;
}

int EditViewRightDown(EditViewState* view, MapPoint client) {
  if (!view) return 0;
  const MapPoint canvas = CanvasPoint(view, client);
  // The pick runs before the cancel, so a right click does both. Item 0 means off the map, and the
  // palette is then left alone.
  if (int item = EditPickHex(canvas)) SendEditorMessage(kEditPalette, WM_EDIT_PALETTEITEM, (uintptr_t)item, 0);
  // When nothing was cancelled, capture and the pressed hex stay as they are, so a press under way
  // is not cut off.
  if (!MapData::CancelEditTool()) return 0;
  view->capture = 0;
  ResetPress(view);
  return kViewReleaseCapture | kViewRepaint;
}
