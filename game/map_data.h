// map_data.h -- MapData: one map held in memory as a map image, its three per-hex layers, and an
// accessor for every field of it; the editing primitives, the whole-map pictures and the map
// preview of the same object.
//
// Design notes:
//  1. MapData has no data members: all its state is static, one set per program, so any function
//     makes a local MapData (or calls MapData::Name directly) around a use. The state lives in
//     fixed buffers sized for the larger (the editor's) layout; which layout a program uses is
//     chosen at link time by its build variant (kMapBuildLayout below): 245 place labels and a
//     41,870-byte image in the game, 255 and 42,270 bytes in the editor.
//  2. The image exists (HasImage) from InitImage to FreeImage. Every operation that changes or
//     files the image checks that it exists; the field getters read the buffer without checking
//     and so read zeros before InitImage.
//  3. The per-hex layers: the overlay layer (12 overlay codes per hex, the editor's layer A), the
//     code layer (one overlay code per hex, the editor's layer B), the shore layer (12 shore or
//     edge codes per hex, the editor's layer C). They are filed only in temporary maps.
//  4. Record cursors (site, nation, hex) address one record of the image; the Select operations
//     move them and fail, leaving them where they were, for an index outside the tables.
//  5. Texts: getters return a value holding the field and one zero byte, so a full field still
//     reads as a terminated text; setters write at most the field's width from a zero-terminated
//     text, cut on a Shift-JIS character boundary and padded with zeros.
//  6. Hexes are (x, y), 0 <= x, y < 48; anything outside is ignored by every editing primitive.
#pragma once

#include <cstddef>

#include "game/game_files.h"  // image sizes, section offsets, magic indices
#include "game/game_records.h"
#include "graphics/message_boxes.h"  // WindowRef

class DibBitmap;
struct MapPreview;

// What differs between the game's and the editor's build of MapData. Each program defines
// kMapBuildLayout in its build-variant file (game/map_layout_gamebuild.cpp,
// editor/map_layout_editbuild.cpp).
struct MapBuildLayout {
  int placeLabelCount;      // 245 game, 255 editor
  int imageSize;            // bytes of a map image and map file: 41,870 / 42,270
  int tempMapSize;          // bytes of a temporary map: 99,470 / 99,870
  int previewPictureCount;  // overview pictures of a preview: 3 / 2
  int editorBuild;          // 1 in the editor: its variants of the site name, site deletion,
                            // the pen pick, the preview and the overview modes
  // 1 when the program's loader takes the file at the path (the game's map and saved-game
  // loaders, the editor's Open): the preview shows nothing for any other file.
  int (*takesFile)(const char* path);
};
extern const MapBuildLayout kMapBuildLayout;

enum {
  kMapImageSizeGame = kMapImageSize,           // 41,870
  kMapImageSizeEditor = kEditorMapImageSize,   // 42,270
  kMapImageMaxSize = kEditorMapImageSize,
  kMapLayerSlots = 12,
  kMapOverlayLayerSize = kHexCount * kMapLayerSlots,  // 27,648
  kMapCodeLayerSize = kHexCount,                      // 2,304
  kMapShoreLayerSize = kHexCount * kMapLayerSlots,    // 27,648
  kMapLayersSize = kMapOverlayLayerSize + kMapCodeLayerSize + kMapShoreLayerSize,  // 57,600
  kTempMapSizeGame = kMapImageSizeGame + kMapLayersSize,      // 99,470
  kTempMapSizeEditor = kMapImageSizeEditor + kMapLayersSize,  // 99,870
  kMapCommentCount = 5,
  kMapCopyBufferEntries = kHexCount,
};

// LoadImage modes.
enum {
  kLoadImageByMagic = 0,       // a map whole, or a saved game's map part
  kLoadImageWithLayers = 1,    // as 0, temporary maps too, then the three layers
  kLoadImageRawPrefix = 2,     // the first image-size bytes whatever the magic
};

// Draw kinds of the editing tools.
enum {
  kDrawPen = 0,
  kDrawLine = 1,
  kDrawBox = 2,
  kDrawCopy = 3,
  kDrawRoadErase = 4,
  kDrawLabel = 5,
};

// Copy states.
enum {
  kCopyIdle = 0,
  kCopyChoosing = 1,  // first corner chosen
  kCopyCopied = 2,    // block copied, paste pending
  kCopyPasted = 3,
};

// A text field's bytes followed by one zero byte.
template <size_t N>
struct MapText {
  char text[N];
  const char* c_str() const { return text; }
};
typedef MapText<513> MapCommentText;
typedef MapText<33> MapNameText;
typedef MapText<17> MapNationNameText;

// A pixel or hex position.
struct MapPoint {
  int x;
  int y;
};

// One entry of the hex copy buffer.
struct HexCopyEntry {
  u8 terrain;
  u8 owner;
  u8 roads;
  u8 unused;
};

class MapData {
 public:
  MapData() {}
  ~MapData() {}

  // ---- lifecycle and files (1 success, 0 failure) ----
  // Takes the image (kept for later calls), zeroes it, loads the mark sprite "Zrmark8.bmp" once,
  // clears the dirty flags and the three layers, switches mark mode off, mark code 0.
  static int InitImage();
  // Deletes the mark sprite and gives the image up (HasImage 0 afterwards).
  static void FreeImage();
  static int HasImage();
  static u8* GetImage();  // the image buffer (null before InitImage)

  // Reads a file into `buffer` (the build's image size). The 16-byte header first (a file that
  // cannot be opened or whose header cannot be read gives 0), then by mode: 2 the first
  // image-size bytes whatever the magic; 0 and 1 by the magic: "ZRMAP20" the whole image,
  // "ZRGAME2" the save comment into comment 0 and the header, sites, nations, hexes and graphic
  // layer into their map offsets; mode 1 also "ZRTMPMP" whole and then the three layers that
  // follow the image into MapData's layers; another magic reads nothing more. A whole image
  // needs at least the game's 41,870 bytes (the editor's build takes a game's map so, with its
  // last place labels free); a file that ends before what its mode and magic call for gives 0
  // and changes neither the buffer nor the layers. On 1 the buffer holds only what was read
  // (the rest as ClearImage makes it), never parts of the previous map.
  static int LoadImage(u8* buffer, WindowRef window, const char* path, int mode);
  // An empty image of the build's size: zeros, every place label free (type, x and y 255).
  static void ClearImage(u8* buffer);
  // A temporary map ("ZRTMPMP", header bytes 8 and 9 zero) into the image and the layers; on any
  // failure the layers are left cleared. 0 without an image.
  static int LoadTempMap(WindowRef window, const char* path);
  // Writes the image and the three layers with the temporary-map header; the previous file is
  // replaced only when the whole write succeeded. 0 without an image.
  static int SaveTempMap(WindowRef window, const char* path);
  // A map file ("ZRMAP20", bytes 8 and 9 zero) into the image; clears the layers.
  static int LoadMapFile(WindowRef window, const char* path);
  // Writes the image with the map header; the previous file survives a failed write.
  static int SaveMapFile(WindowRef window, const char* path);
  // Fills the image with a new map of the given terrain (nothing without an image).
  static void NewMap(int terrain);

  // ---- header and magic ----
  static const char* GetMagic(int index);  // eight bytes (GetFileMagic); null outside 0-5
  static void SetMagic(int index);
  static int IsMagic(int index);
  static int GetHeaderKind();
  static void SetHeaderKind(int value);
  static int GetHeaderFlag();
  static void SetHeaderFlag(int value);
  static u8* GetHeaderReserved();  // header bytes 10-13
  static void SetHeaderReserved(const u8 bytes[4]);
  static int GetFormatVersion();
  static void SetFormatVersion(int value);
  static MapCommentText GetComment(int index);  // 0-4; empty outside
  static void SetComment(int index, const char* text);
  static MapNameText GetName();
  static void SetName(const char* text);
  static int GetTurnLimit();
  static void SetTurnLimit(int value);
  static int GetTurn();
  static void SetTurn(int value);
  static int GetSiteTotal(int index);  // 0-7
  static void SetSiteTotal(int index, int value);
  static int GetNationInCharge();
  static void SetNationInCharge(int value);
  static int GetSearchFlag();
  static void SetSearchFlag(int value);
  static int GetMapSize();
  static void SetMapSize(int value);
  static int GetStartedFlag();
  static void SetStartedFlag(int value);
  static int GetPhase();
  static void SetPhase(int value);
  static int GetSightNation();
  static void SetSightNation(int value);
  static int GetTypeChangeable();
  static void SetTypeChangeable(int value);
  static int GetLevel();
  static void SetLevel(int value);
  static const char* GetPictureName(int index);  // 0-1: the 16-byte field (a full one has no zero); "" outside
  static void SetPictureName(int index, const char* text);

  // Zeroes the five site totals and counts every used site with an owner by its kind (10-14).
  static void RecountSiteTotals();
  // Counts the used sites by owner 1-5 and kind 10-14 (others are skipped).
  static void CountSitesByOwner();
  static int GetSiteCount(int owner, int kindIndex);  // owner 1-5, kind index 0-4; 0 outside

  // ---- record cursors ----
  static int SelectSite(int index);        // 0-199
  static int SelectNation(int nation);     // 1-4; 0 selects nation 1
  static int SelectHex(u16 positionWord);  // x low byte, y high byte

  static int GetSiteKind();
  static void SetSiteKind(int value);
  static int GetSiteOwner();
  static void SetSiteOwner(int value);
  static void GetSitePos(u16* word);
  static void SetSitePos(u16 word);
  static int GetSiteParam4();
  static void SetSiteParam4(int value);
  static int GetSiteFlags();
  static void SetSiteFlags(int value);
  static int GetSiteCapacity();
  static void SetSiteCapacity(int value);
  static int GetSiteProductionMask();
  static void SetSiteProductionMask(int value);
  static int GetSiteParty(int slot);  // 0-15; 255 outside
  static void SetSiteParty(int slot, int value);
  static int GetSiteIncome();
  static void SetSiteIncome(int value);
  static int GetSiteIndex();
  static void SetSiteIndex(int value);
  static int GetSiteVictoryFlag();
  static void SetSiteVictoryFlag(int value);
  static MapNameText GetSiteName();
  // Sets the 32-byte name. In the editor's build one call sets the name-shown flag too: byte 60
  // is cleared, and takes the text's 33rd byte when the name fills all 32 bytes (a 33-byte value).
  static void SetSiteName(const char* text);
  static int GetSiteNameShown();
  static void SetSiteNameShown(int value);

  static MapNationNameText GetNationName();
  static void SetNationName(const char* text);
  static void GetNationCapital(u16* word);
  static void SetNationCapital(u16 word);
  static int GetNationController();
  static void SetNationController(int value);
  static int GetNationThinkLevel();
  static void SetNationThinkLevel(int value);
  static int GetNationAlliance();
  static void SetNationAlliance(int value);
  static int GetNationAnthem();
  static void SetNationAnthem(int value);
  static int GetNationParam22();
  static void SetNationParam22(int value);
  static int GetNationParam23();
  static void SetNationParam23(int value);
  static int GetNationSiteCount(int index);  // 0-7
  static void SetNationSiteCount(int index, int value);
  static int GetNationFunds();
  static void SetNationFunds(int value);
  static int GetNationFallTurn();
  static void SetNationFallTurn(int value);
  static int GetNationConqueror();
  static void SetNationConqueror(int value);
  static int GetNationMarket();
  static void SetNationMarket(int value);
  static int GetNationParam39();
  static void SetNationParam39(int value);
  static int GetNationProductionType();
  static void SetNationProductionType(int value);
  static int GetNationWeapon(int list, int slot);  // list 0-2, slot 0-19; 255 outside
  static void SetNationWeapon(int list, int slot, int value);

  static int GetHexTerrain();
  static void SetHexTerrain(int value);
  static int GetHexOwner();
  static void SetHexOwner(int value);
  static int GetHexParty();
  static void SetHexParty(int value);
  static int GetHexSite();
  static void SetHexSite(int value);
  static int GetHexRoads();
  static void SetHexRoads(int value);
  static int GetHexSightMask();
  static void SetHexSightMask(int value);

  // ---- place labels (index 0 to the build's count - 1) ----
  static int FindFreePlaceLabel();            // -1 when none is free
  static int FindPlaceLabelAt(int x, int y);  // the label at (x, y), else the first free, else -1
  static void ClearPlaceLabel(int index);
  static MapNameText GetPlaceLabelText(int index);
  static void SetPlaceLabelText(int index, const char* text);
  static int GetPlaceLabelType(int index);
  static void SetPlaceLabelType(int index, int value);
  static u16 GetPlaceLabelPos(int index);
  static void SetPlaceLabelPos(int index, u16 word);
  static int GetPlaceLabelShown(int index);
  static void SetPlaceLabelShown(int index, int value);

  // ---- direct access to the image's tables and the layers (editor, pictures, tests) ----
  static GameHeader* GetImageHeader();
  static SiteRecord* GetImageSites();         // 200
  static NationRecord* GetImageNations();     // 4
  static HexCell* GetImageHexes();            // 48 x 48
  static HexCell* GetImageHex(int x, int y);  // null off the map
  static PlaceLabel* GetImagePlaceLabels();   // the build's count
  static u8* GetOverlaySlots(int x, int y);  // 12 bytes; null off the map
  static u8* GetCodeLayerByte(int x, int y); // null off the map
  static u8* GetShoreSlots(int x, int y);    // 12 bytes; null off the map
  static void ClearLayers();
  static u8* GetDirtyFlags();                // 48 x 48, index y * 48 + x
  static HexCopyEntry* GetCopyBuffer();      // 2,304 entries

  // ---- editing (map_edit.cpp); every primitive skips hexes off the map ----
  // Paints one hex (and its six neighbours with the seven-hex pen, outside copy kind and road
  // mode): the site on it is removed, a site terrain (10-14) creates a site (when no row is free
  // the hex keeps its terrain and nothing more is painted); road bits are the pen's road byte,
  // or the hex's own when that is 0. In mark mode it adds the mark code to the overlay slots
  // instead; in road-erase kind it clears road bits only. The fifth argument is ignored.
  static void PaintHex(int x, int y, int terrain, int owner, int ignored);
  // Paints the hex line from (x0, y0) to (x1, y1); in road mode links its hexes with roads.
  static void PaintHexLine(int x0, int y0, int x1, int y1, int terrain, int owner, int roadByte);
  // Paints the rectangle between two corners (both included), row by row.
  static void PaintHexBox(int x0, int y0, int x1, int y1, int terrain, int owner, int roadByte);
  // Sets the facing road bits of two neighbouring hexes; nothing for hexes that are not.
  static void LinkRoad(int x0, int y0, int x1, int y1);
  // Takes the first free site row for a site of `kind` at (x, y), with the kind's defaults and
  // the kind's name; returns the row, 255 when none is free.
  static int AddSite(int x, int y, int owner, int kind);
  // Frees the site rows standing at (x, y); 1 when there was one. The hex is not touched.
  static int DeleteSiteAt(int x, int y);
  // Copy and paste: the block is clipped to the map when copied (copy kind only) and pasted by
  // each entry's place in the block, even rows or odd rows shifted to keep the hex shape.
  static void ClearCopyBuffer();
  static void CopyHexToBuffer(int x, int y, int entry);
  static void CopyBoxToBuffer(int x0, int y0, int x1, int y1);
  static void PasteCopyBuffer(int x0, int y0, int x1, int y1);
  // Outlines: mark hexes dirty (redrawn with normal = 0, the editor's marker) and redraw them.
  static void MarkHexDirty(int x, int y);
  static void MarkLineDirty(int x0, int y0, int x1, int y1);
  static void MarkBoxDirty(int x0, int y0, int x1, int y1);
  static void RedrawDirtyHexes();
  // Applies the tool at a pixel by draw kind (pen and road erase paint; line and box take the
  // start, then paint; copy runs the copy states). Operations never start off the map.
  static void OnToolClick(MapPoint pixel);
  // Redraws the dirty hexes and marks the outline of the operation in progress up to the pointed
  // hex; 1 when an operation was in progress (the caller repaints), else 0.
  static int TrackEditTool(MapPoint pixel);
  // Abandons a started line, box or copy and leaves road mode; 0 when there was nothing to cancel.
  static int CancelEditTool();
  // The palette item of the hex under a pixel (terrain code; 11 + (owner - 1) * 5 + kind - 10
  // for a site with an owner 1-5); 0 off the map. The editor's build also sets the pen from it
  // and tells the penPicked hook.
  static int PickHex(MapPoint pixel);

  // The pen and tool state that the editor's tools set.
  static void SetPenTerrain(int terrain);
  static int GetPenTerrain();
  static void SetPenOwner(int owner);
  static int GetPenOwner();
  static void SetPenRoadByte(int roads);
  static int GetPenRoadByte();
  static void SetNeighbourPen(int on);  // 1 = the seven-hex pen
  static int GetNeighbourPen();
  static void SetDrawKind(int kind);
  static int GetDrawKind();
  static void SetMarkMode(int on);
  static int GetMarkMode();
  static void SetMarkCode(int code);
  static int GetMarkCode();
  static void SetRoadMode(int on);
  static int IsRoadMode();
  static int GetCopyState();
  static void SetCopyState(int state);
  static MapPoint GetStartHex();  // (-1, -1) when none
  static void SetStartHex(MapPoint hex);
  static MapPoint GetEndHex();
  static void SetEndHex(MapPoint hex);

  // ---- hex metrics and drawing (map_pictures.cpp) ----
  static void SetHexPixelSize(int size);  // 32: 32 x 32, slant 8; otherwise 16 x 16, slant 4
  static int GetHexPixelSize();
  static void SetSpriteSheets(DibBitmap* target, DibBitmap* terrain, DibBitmap* beach, DibBitmap* mark,
                              DibBitmap* mask, DibBitmap* road32, DibBitmap* road16);
  static DibBitmap* GetTargetSheet();
  static DibBitmap* GetTerrainSheet();
  static DibBitmap* GetBeachSheet();
  static DibBitmap* GetMarkSheet();
  static DibBitmap* GetMaskSheet();
  static DibBitmap* GetRoad32Sheet();
  static DibBitmap* GetRoad16Sheet();
  static DibBitmap* GetMarkSprite();      // "Zrmark8.bmp" of InitImage
  static void SetHexFrame(int on);        // MapData's own switch (the editor's hex frame)
  static int GetHexFrame();
  // Whether terrain and shore pieces come from the framed rows of the sheets (the environment's
  // HexFrame switch; the game sets it before rendering the pictures).
  static void SetFramedTiles(int on);
  static int GetFramedTiles();
  // Top-left pixel of hex (x, y) at the current metrics; (255, 255) off the map.
  static MapPoint HexToPixel(MapPoint* out, int x, int y);
  // The hex under a pixel; may lie off the map (callers check).
  static MapPoint PixelToHex(MapPoint* out, int px, int py);
  static void DrawHex(int x, int y, int ignored);
  static void DrawAllHexes(WindowRef window);
  static void ComputeShoreSlots();
  // Renders "temp.bml" and "temp.bms" into the program folder from the map at `path` (mode 2
  // with anyKind set, else mode 0). Old pictures are deleted first; a picture that cannot be
  // written is reported in a box. 1 when both were written.
  static int RenderMapPictures(WindowRef window, const char* path, int anyKind);
  // Draws one whole-map picture of `image` into `target` (sized by GetMapPictureSize) at hex
  // size 32 or 16 from the given sheets: white fill, shore slots, every hex. The image becomes
  // MapData's (InitImage must have run).
  static int DrawMapPicture(DibBitmap* target, int hexSize, DibBitmap* terrain, DibBitmap* beach,
                            DibBitmap* road32, DibBitmap* road16);
  static MapPoint GetMapPictureSize(int hexSize);  // 1552 x 1160 or 776 x 580

  // Overview cells of 3 x 3 pixels from the "Hqtera.bmp" strip. DrawOverview draws any image
  // (the preview's), the other two MapData's own image (the editor's HQ window).
  static void DrawOverview(DibBitmap* destination, DibBitmap* strip, const u8* image, int mode);
  static void DrawOverviewToDib(DibBitmap* destination, DibBitmap* strip, int mode);
  static void DrawOverviewHexToDib(DibBitmap* destination, DibBitmap* strip, u32 hex, int mode);

  // ---- map preview (map_preview.cpp) ----
  // Builds the preview of a map (or, in the game, a saved game; in the editor, a temporary
  // map). With noPictures set the pictures stay null. 0 keeps the current preview.
  static int LoadMapPreview(WindowRef window, const char* path, int noPictures);
  static int FreeMapPreview();
  static MapPreview* GetMapPreview();
  // No preview from here on: a record still held is freed (its pictures too).
  static void InitMapPreview();
  static int IsPreviewOfPath(const char* path);
};

// The terrain sheet column of a terrain code (1-6 -> 0-5, 8 -> 6, 9 -> 7, 10 -> 8, 11 -> 12,
// 12 -> 9, 13 -> 10, 14 -> 11); -1 for codes without a tile.
int GetTerrainTileIndex(int terrain);

// The neighbour of (x, y) in direction 0 W, 1 SW, 2 SE, 3 E, 4 NE, 5 NW. 1, or 0 with (-1, -1)
// when it lies off the map (or the direction is outside 0-5).
int GetNeighbourHex(int x, int y, int direction, int* nx, int* ny);
// Direction + 1 (1-6, the GetNeighbourHex numbering) when hex b (x | y << 16) is a neighbour of
// hex a, else 0.
int GetNeighbourDirection(u32 a, u32 b);
inline u32 MakeHexWord(int x, int y) { return (u32)(x & 0xFFFF) | ((u32)(y & 0xFFFF) << 16); }
