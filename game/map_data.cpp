// map_data.cpp -- MapData's image, files, header, record and place-label accessors.
#include "game/map_data.h"

#include <cstring>
#include <vector>

#include "game/map_data_state.h"
#include "support/disk_file.h"

namespace {

// Holds one map for the whole program and moves it between memory, map files, temporary maps and
// saved games. Loads go through LoadImageParts, which builds the new image aside and copies it
// over the caller's buffer once the reads have succeeded; saves stamp the header in memory and
// hand the bytes to one replacing write. Field accessors compute addresses inside the shared image
// buffer, either from fixed offsets or from the site, nation and hex cursors, so a Select call
// must come before the record getters and setters that depend on it. InitImage comes before
// loading, saving or NewMap, which do nothing without an image.
MapDataState g_mapState;
bool g_mapStateReady = false;

// 1 when the eight bytes at `bytes` are magic `index`.
int HasMagic(const u8* bytes, int index) {
  const char* magic = GetFileMagic(index);
  // An index without a magic gives 0, so it matches no file.
  return magic && memcmp(bytes, magic, 8) == 0;
}

// The map part of a saved game: {offset in the saved game, offset in the map image, size}.
struct SectionCopy {
  int from;
  int to;
  int size;
};
// The sections lie back to back in the saved game: with 200 sites, 4 nations and 2,304 hexes, 528
// + 86 = 614, 614 + 12,800 = 13,414, 13,414 + 480 = 13,894, 13,894 + 13,824 = 27,718. A changed
// record size or count therefore moves every later `from`. The map offsets differ because a map
// image has room for five comments.
const SectionCopy kSavedGameMapPart[] = {
    {16, kMapOffsetComments, kMapCommentSize},         // the save comment becomes comment 0
    {528, kMapOffsetHeader, 86},                   // GameHeader
    {614, kMapOffsetSites, kSiteCount * 64},           // sites
    {13414, kMapOffsetNations, kNationCount * 120},    // nations
    {13894, kMapOffsetHexes, kHexCount * 6},           // hexes
    {27718, kMapOffsetGraphics, kHexCount},            // graphic layer
};

// Goes to the buffer itself and not to the `image` pointer that HasImage tests, so the accessors
// built on it also work without an image; after FreeImage they still see the last map's bytes.
u8* Img() { return MapState().imageBuffer; }
GameHeader* Header() { return reinterpret_cast<GameHeader*>(Img() + kMapOffsetHeader); }
// The address is worked out again on each call, so moving the cursor between a getter and a setter
// makes the setter write to another site. No range check is made here because SelectSite refuses a
// bad index before storing it.
SiteRecord* Site() { return MapData::GetImageSites() + MapState().siteCursor; }
NationRecord* Nation() { return MapData::GetImageNations() + MapState().nationCursor; }
HexCell* Hex() { return MapData::GetImageHexes() + MapState().hexCursor; }
// The one bounds check for labels: callers take null to mean no such label. Index 250 is valid in
// the editor (255 labels) and null in the game (245).
PlaceLabel* Label(int index) {
  if (index < 0 || index >= kMapBuildLayout.placeLabelCount) return nullptr;
  return MapData::GetImagePlaceLabels() + index;
}

// N is the field's width plus one, so a 32-byte name needs FieldValue<33>; a larger N would read
// into the next field. The result is a copy and stays good when the image changes.
template <size_t N>
MapText<N> FieldValue(const char* field) {
  MapText<N> value;
  memcpy(value.text, field, N - 1);
  value.text[N - 1] = 0;
  return value;
}

// Reads exactly `size` bytes at `offset`; a short read keeps what arrived. 1 when all came.
int ReadAt(DiskFile& file, int offset, void* to, int size) {
  // A seek that does not land exactly on the offset stops before the read, leaving `to` untouched.
  if (file.SeekDiskFile(offset, 0) != offset) return 0;
  return file.ReadDiskFile(to, (uint32_t)size) == size;
}

// Stamps bytes 0-9 and 14 of the image in memory and leaves the reserved bytes 10-13 alone. The
// stamp stays after the save, so IsMagic afterwards tells which kind of file was written last.
void SetFileHeader(int magic) {
  MapData::SetMagic(magic);
  MapData::SetHeaderKind(0);
  MapData::SetHeaderFlag(0);
  MapData::SetFormatVersion(kMapFormatVersion);
}

// The counterpart of SetFileHeader, which zeroes both bytes: both file loaders refuse a map in
// which either is set.
int HeaderBytesZero() { return Img()[8] == 0 && Img()[9] == 0; }

}  // namespace

MapDataState& MapState() {
  // The first caller, whoever it is, triggers the defaults, so no start-up call is needed; later
  // calls go straight to the return and keep whatever has been set since.
  if (!g_mapStateReady) {
    g_mapStateReady = true;
    g_mapState.hexW = 16;
    g_mapState.hexH = 16;
    g_mapState.hexQ = 4;
    g_mapState.penTerrain = 1;
    // (0, 0) is a real hex, so "none chosen" needs a value off the map.
    g_mapState.startHex = {-1, -1};
    g_mapState.endHex = {-1, -1};
  }
  return g_mapState;
}

// ---- lifecycle and files ----

int MapData::InitImage() {
  MapDataState& s = MapState();
  s.image = s.imageBuffer;
  // Zeroed labels do not count as free, since a free one has type, x and y 255. NewMap or a load
  // must follow before FindFreePlaceLabel can find a slot.
  memset(s.imageBuffer, 0, sizeof(s.imageBuffer));
  // The test lets InitImage run again without loading a second sprite over one still held. A
  // failed load does not change the result, which is 1 either way.
  if (!s.markSprite) s.markSprite = LoadMapMarkSprite();
  memset(s.dirty, 0, sizeof(s.dirty));
  ClearLayers();
  s.markMode = 0;
  s.markCode = 0;
  return 1;
}

void MapData::FreeImage() {
  MapDataState& s = MapState();
  DeleteMapBitmap(s.markSprite);
  // Clearing the pointer makes the next InitImage load the sprite again instead of using the
  // deleted one.
  s.markSprite = nullptr;
  s.image = nullptr;
}

int MapData::HasImage() { return MapState().image != nullptr; }
u8* MapData::GetImage() { return MapState().image; }

// Reads the image from the file's start into `image` (cleared, with its header in place): the
// build's image size, of which a file must hold at least the game's 41,870 bytes (the editor's
// longer image takes a game's map; labels the file does not hold whole stay free). 1/0.
static int ReadWholeImage(DiskFile& file, u8* image) {
  const int size = kMapBuildLayout.imageSize;
  // The caller has already read the 16 header bytes, so the file must be rewound for the image to
  // start at offset 0.
  if (file.SeekDiskFile(0, 0) != 0) return 0;
  const int32_t got = file.ReadDiskFile(image, (uint32_t)size);
  if (got < kMapImageSizeGame) return 0;
  // Reached in the editor's build only, because in the game's the full size equals the minimum
  // just checked.
  if (got < size) {
    PlaceLabel* labels = reinterpret_cast<PlaceLabel*>(image + kMapOffsetPlaceLabels);
    // The division rounds down, so a label cut off in the middle counts as missing and its partial
    // bytes are wiped. A game's map of 41,870 bytes holds 245 whole labels, so the editor frees
    // 245 to 254.
    for (int i = (got - kMapOffsetPlaceLabels) / (int)sizeof(PlaceLabel); i < kMapBuildLayout.placeLabelCount; i++) {
      memset(&labels[i], 0, sizeof labels[i]);
      labels[i].type = 255;
      labels[i].x = labels[i].y = 255;
    }
  }
  return 1;
}

// The worker behind LoadImage: `tempWhole` reads a temporary map's image whole, `layers` then
// reads the three layers that follow a temporary map's image. Everything is read aside first:
// the caller's image (and the layers) change only when the file held all that its magic calls
// for, so a file cut short is refused (0) and changes nothing.
static int LoadImageParts(u8* buffer, const char* path, int mode, int tempWhole, int layers) {
  if (!buffer || !path) return 0;
  DiskFile file;
  if (!file.OpenDiskFileWithMode(path, kDiskModeReadExisting, nullptr)) return 0;
  u8 header[16];
  if (file.ReadDiskFile(header, 16) != 16) return 0;
  std::vector<u8> image((size_t)kMapImageMaxSize);
  // Everything the file does not supply keeps these empty values. The header goes in afterwards,
  // so the caller can test the magic in the loaded image; a file with an unknown magic ends as an
  // empty image carrying its own header, with result 1.
  MapData::ClearImage(image.data());
  memcpy(image.data(), header, sizeof header);
  // Without `tempWhole` a temporary map is treated like an unknown magic: its header is kept and
  // nothing more is read.
  const int temp = tempWhole && HasMagic(header, kMagicTempMap);
  if (mode == kLoadImageRawPrefix || HasMagic(header, kMagicMap) || temp) {
    if (!ReadWholeImage(file, image.data())) return 0;
  } else if (HasMagic(header, kMagicGame)) {
    for (const SectionCopy& part : kSavedGameMapPart)
      if (!ReadAt(file, part.from, image.data() + part.to, part.size)) return 0;
  }
  MapDataState& s = MapState();
  std::vector<u8> layerBytes;
  if (layers && temp) {
    layerBytes.resize(sizeof s.overlay + sizeof s.codeLayer + sizeof s.shore);
    // The layers start right behind the image, where SaveTempMap puts them, so the offset is this
    // build's image size. The three add up to 57,600 bytes.
    if (!ReadAt(file, kMapBuildLayout.imageSize, layerBytes.data(), (int)layerBytes.size())) return 0;
  }
  // The point of no return: the steps above can fail, those below cannot. `buffer` must have room
  // for the build's whole image size.
  memcpy(buffer, image.data(), (size_t)kMapBuildLayout.imageSize);
  if (!layerBytes.empty()) {
    // Overlay, code, shore: the order must stay the same as in SaveTempMap, since the file has no
    // markers between the layers.
    const u8* at = layerBytes.data();
    memcpy(s.overlay, at, sizeof s.overlay);
    at += sizeof s.overlay;
    memcpy(s.codeLayer, at, sizeof s.codeLayer);
    at += sizeof s.codeLayer;
    memcpy(s.shore, at, sizeof s.shore);
  }
  return 1;
}

void MapData::ClearImage(u8* buffer) {
  if (!buffer) return;
  memset(buffer, 0, (size_t)kMapBuildLayout.imageSize);
  PlaceLabel* labels = reinterpret_cast<PlaceLabel*>(buffer + kMapOffsetPlaceLabels);
  for (int i = 0; i < kMapBuildLayout.placeLabelCount; i++) {
    // All three fields are set because IsFreePlaceLabel tests all three; zeros would describe a
    // label at hex (0, 0).
    labels[i].type = 255;
    labels[i].x = 255;
    labels[i].y = 255;
  }
}

int MapData::LoadImage(u8* buffer, WindowRef, const char* path, int mode) {
  int withLayers = mode == kLoadImageWithLayers;
  // Mode 1 turns on both parts together; in the other modes MapData's layers stay as they are,
  // even when `buffer` is its own image.
  return LoadImageParts(buffer, path, mode, withLayers, withLayers);
}

// Reads a map, saved game or (with tempMaps) temporary map into a caller's image without
// touching the layers: the preview's read.
int LoadImageForPreview(u8* buffer, const char* path, int tempMaps) {
  // The final 0 keeps the layers of the map being edited out of reach, even when the previewed
  // file is a temporary map with layers of its own.
  return LoadImageParts(buffer, path, kLoadImageByMagic, tempMaps, 0);
}

int MapData::LoadTempMap(WindowRef window, const char* path) {
  if (!HasImage()) return 0;
  ClearLayers();
  // The order matters: the magic and header tests look at the image that LoadImage has just
  // filled. When they fail, the image already holds the new file's content, so 0 does not mean
  // that the old map is still there.
  if (!LoadImage(GetImage(), window, path, kLoadImageWithLayers) || !IsMagic(kMagicTempMap) ||
      !HeaderBytesZero()) {
    // A temporary map with a nonzero byte 8 or 9 has brought in its layers by now, so they have to
    // be wiped again.
    ClearLayers();
    return 0;
  }
  return 1;
}

int MapData::SaveTempMap(WindowRef, const char* path) {
  if (!HasImage() || !path) return 0;
  // Must come before the copy below, or the file would carry the previous header.
  SetFileHeader(kMagicTempMap);
  MapDataState& s = MapState();
  const int size = kMapBuildLayout.imageSize;
  // Image and layers are gathered in one buffer so that a single replacing write covers both:
  // 41,870 + 57,600 = 99,470 bytes in the game.
  std::vector<u8> file((size_t)kMapBuildLayout.tempMapSize);
  u8* at = file.data();
  memcpy(at, s.imageBuffer, (size_t)size);
  at += size;
  memcpy(at, s.overlay, sizeof(s.overlay));
  at += sizeof(s.overlay);
  memcpy(at, s.codeLayer, sizeof(s.codeLayer));
  at += sizeof(s.codeLayer);
  memcpy(at, s.shore, sizeof(s.shore));
  return WriteFileReplacing(path, file.data(), (uint32_t)file.size());
}

int MapData::LoadMapFile(WindowRef window, const char* path) {
  if (!HasImage()) return 0;
  // As in LoadTempMap, the tests run on the image after loading. A saved game loads without error
  // but is refused here for its magic, with its map part already in the image.
  int ok = LoadImage(GetImage(), window, path, kLoadImageByMagic) && IsMagic(kMagicMap) && HeaderBytesZero();
  ClearLayers();
  return ok;
}

int MapData::SaveMapFile(WindowRef, const char* path) {
  if (!HasImage() || !path) return 0;
  SetFileHeader(kMagicMap);
  return WriteFileReplacing(path, MapState().imageBuffer, (uint32_t)kMapBuildLayout.imageSize);
}

void MapData::NewMap(int terrain) {
  if (!HasImage()) return;
  MapDataState& s = MapState();
  // Wipes the file header too, so a new map matches no magic until it is saved. Fields not set
  // below, such as owners, roads and the turn, start at zero.
  memset(s.imageBuffer, 0, sizeof(s.imageBuffer));
  GameHeader* h = Header();
  SetFieldText(h->title, sizeof(h->title), "新規マップ");
  h->turnLimit = 100;
  h->searchFlag = 1;
  h->mapSize = kMapSize;
  h->productionTypeChangeable = 1;
  SiteRecord* sites = GetImageSites();
  for (int i = 0; i < kSiteCount; i++) {
    SiteRecord& site = sites[i];
    site.kind = kSiteFree;
    SetFieldText(site.name, sizeof(site.name), "なし");
    site.x = 0xFF;
    site.y = 0xFF;
  }
  static const char* const kNationNames[kNationCount] = {"ＢＬＵＥ", "ＲＥＤ", "ＧＲＥＥＮ", "ＹＥＬＬＯＷ"};
  NationRecord* nations = GetImageNations();
  for (int n = 0; n < kNationCount; n++) {
    NationRecord& nation = nations[n];
    SetFieldText(nation.name, sizeof(nation.name), kNationNames[n]);
    nation.capital = kNoPosition;
    // Each nation starts allied with itself alone: the bits are 1, 2, 4 and 8 for nations 1 to 4.
    nation.allianceBits = (u8)(1 << n);
    nation.partySlots = kPartySlotsPerNation;
    nation.funds = 10000;
    nation.marketRate = 100;
    // memset repeats one byte, which fits because each slot is a single byte; every slot of the
    // three lists becomes empty.
    memset(nation.producible, kNoIndex, sizeof(nation.producible));
  }
  HexCell* hexes = GetImageHexes();
  for (int i = 0; i < kHexCount; i++) {
    hexes[i].terrain = (u8)terrain;
    // Zero would point at site row 0, so an empty hex needs the explicit "none" index; the same
    // goes for the party.
    hexes[i].site = kNoIndex;
    hexes[i].party = kNoIndex;
  }
  for (int i = 0; i < kMapBuildLayout.placeLabelCount; i++) ClearPlaceLabel(i);
  ClearLayers();
  memset(s.dirty, 0, sizeof(s.dirty));
}

// ---- header and magic ----

const char* MapData::GetMagic(int index) { return GetFileMagic(index); }
void MapData::SetMagic(int index) {
  // An unknown index leaves the old magic in place.
  if (const char* magic = GetFileMagic(index)) memcpy(Img(), magic, 8);
}
int MapData::IsMagic(int index) { return HasMagic(Img(), index); }
int MapData::GetHeaderKind() { return Img()[8]; }
void MapData::SetHeaderKind(int value) { Img()[8] = (u8)value; }
int MapData::GetHeaderFlag() { return Img()[9]; }
void MapData::SetHeaderFlag(int value) { Img()[9] = (u8)value; }
// Points into the live image: writes through it change the map, and a later load changes what it
// shows.
u8* MapData::GetHeaderReserved() { return Img() + 10; }
void MapData::SetHeaderReserved(const u8 bytes[4]) { memcpy(Img() + 10, bytes, 4); }
int MapData::GetFormatVersion() { return Img()[14]; }
void MapData::SetFormatVersion(int value) { Img()[14] = (u8)value; }

MapCommentText MapData::GetComment(int index) {
  if (index < 0 || index >= kMapCommentCount) return MapCommentText{};
  return FieldValue<513>((const char*)Img() + kMapOffsetComments + index * kMapCommentSize);
}
void MapData::SetComment(int index, const char* text) {
  if (index < 0 || index >= kMapCommentCount || !text) return;
  SetFieldText((char*)Img() + kMapOffsetComments + index * kMapCommentSize, kMapCommentSize, text);
}
MapNameText MapData::GetName() { return FieldValue<33>(Header()->title); }
void MapData::SetName(const char* text) {
  if (text) SetFieldText(Header()->title, sizeof(Header()->title), text);
}
int MapData::GetTurnLimit() { return Header()->turnLimit; }
// Header fields are single bytes and the setters keep the low eight bits without a range check:
// 256 is stored as 0 and -1 as 255.
void MapData::SetTurnLimit(int value) { Header()->turnLimit = (u8)value; }
int MapData::GetTurn() { return Header()->turn; }
void MapData::SetTurn(int value) { Header()->turn = (u8)value; }
int MapData::GetSiteTotal(int index) {
  return index >= 0 && index < 8 ? Header()->siteTotals[index] : 0;
}
void MapData::SetSiteTotal(int index, int value) {
  if (index >= 0 && index < 8) Header()->siteTotals[index] = (u8)value;
}
int MapData::GetNationInCharge() { return Header()->nationInCharge; }
void MapData::SetNationInCharge(int value) { Header()->nationInCharge = (u8)value; }
int MapData::GetSearchFlag() { return Header()->searchFlag; }
void MapData::SetSearchFlag(int value) { Header()->searchFlag = (u8)value; }
int MapData::GetMapSize() { return Header()->mapSize; }
void MapData::SetMapSize(int value) { Header()->mapSize = (u8)value; }
int MapData::GetStartedFlag() { return Header()->started; }
void MapData::SetStartedFlag(int value) { Header()->started = (u8)value; }
int MapData::GetPhase() { return Header()->phase; }
void MapData::SetPhase(int value) { Header()->phase = (u8)value; }
int MapData::GetSightNation() { return Header()->sightNation; }
void MapData::SetSightNation(int value) { Header()->sightNation = (u8)value; }
int MapData::GetTypeChangeable() { return Header()->productionTypeChangeable; }
void MapData::SetTypeChangeable(int value) { Header()->productionTypeChangeable = (u8)value; }
int MapData::GetLevel() { return Header()->level; }
void MapData::SetLevel(int value) { Header()->level = (u8)value; }
const char* MapData::GetPictureName(int index) {
  // The pointer leads into the image, unlike the text getters that return copies, so it shows the
  // new map's name after a load.
  return index >= 0 && index < 2 ? Header()->pictureNames[index] : "";
}
void MapData::SetPictureName(int index, const char* text) {
  if (index >= 0 && index < 2 && text) SetFieldText(Header()->pictureNames[index], 16, text);
}

void MapData::RecountSiteTotals() {
  GameHeader* h = Header();
  // Clears the first five totals, one per kind; entries 5-7 keep their values. A byte is wide
  // enough for the counts, as there are 200 sites at most.
  memset(h->siteTotals, 0, kSiteKindCount);
  const SiteRecord* sites = GetImageSites();
  for (int i = 0; i < kSiteCount; i++) {
    int kind = sites[i].kind;
    if (kind < kSiteCapital || kind > kSiteNavalBase || sites[i].owner == 0) continue;
    // Kind 12 lands in total 2, because the kinds start at 10.
    h->siteTotals[kind - kSiteCapital]++;
  }
}

void MapData::CountSitesByOwner() {
  MapDataState& s = MapState();
  // The result goes into the program state and not into the image, so it is not saved with the map
  // and GetSiteCount keeps returning it until the next count.
  memset(s.siteCounts, 0, sizeof(s.siteCounts));
  const SiteRecord* sites = GetImageSites();
  for (int i = 0; i < kSiteCount; i++) {
    int kind = sites[i].kind, owner = sites[i].owner;
    // Stricter than RecountSiteTotals, which takes any nonzero owner: here the owner is a table
    // row, and a value above 5 would write past the table. Owner 5, the neutral one, uses row 4.
    if (kind < kSiteCapital || kind > kSiteNavalBase || owner < 1 || owner > kNeutralOwner) continue;
    s.siteCounts[owner - 1][kind - kSiteCapital]++;
  }
}

int MapData::GetSiteCount(int owner, int kindIndex) {
  if (owner < 1 || owner > kNeutralOwner || kindIndex < 0 || kindIndex >= kSiteKindCount) return 0;
  return MapState().siteCounts[owner - 1][kindIndex];
}

// ---- record cursors ----

int MapData::SelectSite(int index) {
  if (!HasImage() || index < 0 || index >= kSiteCount) return 0;
  MapState().siteCursor = index;
  return 1;
}
int MapData::SelectNation(int nation) {
  if (!HasImage() || nation < 0 || nation > kNationCount) return 0;
  // Nations count from 1 and rows from 0, so nation 4 selects row 3; 0 and 1 both select row 0.
  MapState().nationCursor = nation == 0 ? 0 : nation - 1;
  return 1;
}
int MapData::SelectHex(u16 positionWord) {
  int x = PositionX(positionWord), y = PositionY(positionWord);
  if (!HasImage() || x >= kMapSize || y >= kMapSize) return 0;
  // Rows are stored one after the other: word 0x0203 is x 3, y 2, giving 2 * 48 + 3 = 99. Both
  // parts are checked first, since x 50 would otherwise land in the next row.
  MapState().hexCursor = y * kMapSize + x;
  return 1;
}

int MapData::GetSiteKind() { return Site()->kind; }
void MapData::SetSiteKind(int value) { Site()->kind = (u8)value; }
int MapData::GetSiteOwner() { return Site()->owner; }
void MapData::SetSiteOwner(int value) { Site()->owner = (u8)value; }
void MapData::GetSitePos(u16* word) {
  if (word) *word = MakePositionWord(Site()->x, Site()->y);
}
void MapData::SetSitePos(u16 word) {
  // Moves the site record only. The hexes' own site indices are separate fields, so the caller has
  // to update the old and the new hex.
  Site()->x = (u8)PositionX(word);
  Site()->y = (u8)PositionY(word);
}
int MapData::GetSiteParam4() { return Site()->sightRange; }
void MapData::SetSiteParam4(int value) { Site()->sightRange = (u8)value; }
int MapData::GetSiteFlags() { return Site()->serviceFlags; }
void MapData::SetSiteFlags(int value) { Site()->serviceFlags = (u8)value; }
int MapData::GetSiteCapacity() { return Site()->capacity; }
void MapData::SetSiteCapacity(int value) { Site()->capacity = (u8)value; }
int MapData::GetSiteProductionMask() { return Site()->productionMask; }
void MapData::SetSiteProductionMask(int value) { Site()->productionMask = (u8)value; }
int MapData::GetSiteParty(int slot) {
  return slot >= 0 && slot < kSiteStoreSlots ? Site()->stored[slot] : (int)kNoIndex;
}
void MapData::SetSiteParty(int slot, int value) {
  if (slot >= 0 && slot < kSiteStoreSlots) Site()->stored[slot] = (u8)value;
}
int MapData::GetSiteIncome() { return Site()->income; }
// Sixteen bits wide, so values above 65,535 wrap.
void MapData::SetSiteIncome(int value) { Site()->income = (u16)value; }
int MapData::GetSiteIndex() { return Site()->ownIndex; }
void MapData::SetSiteIndex(int value) { Site()->ownIndex = (u8)value; }
int MapData::GetSiteVictoryFlag() { return Site()->victoryFlag; }
void MapData::SetSiteVictoryFlag(int value) { Site()->victoryFlag = (u8)value; }
MapNameText MapData::GetSiteName() { return FieldValue<33>(Site()->name); }
void MapData::SetSiteName(const char* text) {
  if (!text) return;
  SiteRecord* site = Site();
  SetFieldText(site->name, sizeof(site->name), text);
  // The length test comes first so that a short text is not read past its end. With exactly 32
  // bytes, byte 32 is the terminator and the flag becomes 0; with 33 it is the extra byte.
  if (kMapBuildLayout.editorBuild) site->nameShown = strnlen(text, 32) == 32 ? (u8)text[32] : 0;
}
int MapData::GetSiteNameShown() { return Site()->nameShown; }
void MapData::SetSiteNameShown(int value) { Site()->nameShown = (u8)value; }

MapNationNameText MapData::GetNationName() { return FieldValue<17>(Nation()->name); }
void MapData::SetNationName(const char* text) {
  if (text) SetFieldText(Nation()->name, sizeof(Nation()->name), text);
}
void MapData::GetNationCapital(u16* word) {
  if (word) *word = Nation()->capital;
}
void MapData::SetNationCapital(u16 word) { Nation()->capital = word; }
int MapData::GetNationController() { return Nation()->controller; }
void MapData::SetNationController(int value) { Nation()->controller = (u8)value; }
int MapData::GetNationThinkLevel() { return Nation()->thinkLevel; }
void MapData::SetNationThinkLevel(int value) { Nation()->thinkLevel = (u8)value; }
int MapData::GetNationAlliance() { return Nation()->allianceBits; }
void MapData::SetNationAlliance(int value) { Nation()->allianceBits = (u8)value; }
int MapData::GetNationAnthem() { return Nation()->anthem; }
void MapData::SetNationAnthem(int value) { Nation()->anthem = (u8)value; }
int MapData::GetNationParam22() { return Nation()->partySlots; }
void MapData::SetNationParam22(int value) { Nation()->partySlots = (u8)value; }
int MapData::GetNationParam23() { return Nation()->byte23; }
void MapData::SetNationParam23(int value) { Nation()->byte23 = (u8)value; }
int MapData::GetNationSiteCount(int index) {
  return index >= 0 && index < 8 ? Nation()->siteCounts[index] : 0;
}
void MapData::SetNationSiteCount(int index, int value) {
  if (index >= 0 && index < 8) Nation()->siteCounts[index] = (u8)value;
}
int MapData::GetNationFunds() { return Nation()->funds; }
// Stored without narrowing, unlike the byte-sized nation fields around it.
void MapData::SetNationFunds(int value) { Nation()->funds = value; }
int MapData::GetNationFallTurn() { return Nation()->turnOfFall; }
void MapData::SetNationFallTurn(int value) { Nation()->turnOfFall = (u8)value; }
int MapData::GetNationConqueror() { return Nation()->conqueror; }
void MapData::SetNationConqueror(int value) { Nation()->conqueror = (u8)value; }
int MapData::GetNationMarket() { return Nation()->marketRate; }
void MapData::SetNationMarket(int value) { Nation()->marketRate = (u8)value; }
int MapData::GetNationParam39() { return Nation()->byte39; }
void MapData::SetNationParam39(int value) { Nation()->byte39 = (u8)value; }
int MapData::GetNationProductionType() { return Nation()->productionType; }
void MapData::SetNationProductionType(int value) { Nation()->productionType = (u8)value; }
int MapData::GetNationWeapon(int list, int slot) {
  if (list < 0 || list > 2 || slot < 0 || slot >= 20) return kNoIndex;
  return Nation()->producible[list][slot];
}
void MapData::SetNationWeapon(int list, int slot, int value) {
  if (list >= 0 && list <= 2 && slot >= 0 && slot < 20) Nation()->producible[list][slot] = (u8)value;
}

// The hex accessors work on the hex chosen by the last successful SelectHex; a refused selection
// leaves them on the earlier one.
int MapData::GetHexTerrain() { return Hex()->terrain; }
void MapData::SetHexTerrain(int value) { Hex()->terrain = (u8)value; }
int MapData::GetHexOwner() { return Hex()->owner; }
void MapData::SetHexOwner(int value) { Hex()->owner = (u8)value; }
int MapData::GetHexParty() { return Hex()->party; }
void MapData::SetHexParty(int value) { Hex()->party = (u8)value; }
int MapData::GetHexSite() { return Hex()->site; }
void MapData::SetHexSite(int value) { Hex()->site = (u8)value; }
int MapData::GetHexRoads() { return Hex()->roads; }
void MapData::SetHexRoads(int value) { Hex()->roads = (u8)value; }
int MapData::GetHexSightMask() { return Hex()->sightMask; }
void MapData::SetHexSightMask(int value) { Hex()->sightMask = (u8)value; }

// ---- place labels ----

static int IsFreePlaceLabel(const PlaceLabel& label) {
  // All three must be 255: a label that has a type but no position yet is still in use.
  return label.type == 255 && label.x == 255 && label.y == 255;
}

int MapData::FindFreePlaceLabel() {
  const PlaceLabel* labels = GetImagePlaceLabels();
  for (int i = 0; i < kMapBuildLayout.placeLabelCount; i++)
    if (IsFreePlaceLabel(labels[i])) return i;
  return -1;
}

int MapData::FindPlaceLabelAt(int x, int y) {
  const PlaceLabel* labels = GetImagePlaceLabels();
  for (int i = 0; i < kMapBuildLayout.placeLabelCount; i++)
    if (labels[i].x == (u8)x && labels[i].y == (u8)y && !IsFreePlaceLabel(labels[i])) return i;
  // The caller gets an index either way and must look at the label itself to tell an existing one
  // from a free slot.
  return FindFreePlaceLabel();
}

void MapData::ClearPlaceLabel(int index) {
  PlaceLabel* label = Label(index);
  if (!label) return;
  memset(label->name, 0, sizeof(label->name));
  // With x and y below, this puts the slot back among those FindFreePlaceLabel offers.
  label->type = 255;
  label->x = 255;
  label->y = 255;
  label->shown = 0;
}

MapNameText MapData::GetPlaceLabelText(int index) {
  PlaceLabel* label = Label(index);
  return label ? FieldValue<33>(label->name) : MapNameText{};
}
void MapData::SetPlaceLabelText(int index, const char* text) {
  PlaceLabel* label = Label(index);
  if (label && text) SetFieldText(label->name, sizeof(label->name), text);
}
int MapData::GetPlaceLabelType(int index) {
  PlaceLabel* label = Label(index);
  // An index outside the table gives 0, not the 255 of a free label.
  return label ? label->type : 0;
}
void MapData::SetPlaceLabelType(int index, int value) {
  if (PlaceLabel* label = Label(index)) label->type = (s16)value;
}
u16 MapData::GetPlaceLabelPos(int index) {
  PlaceLabel* label = Label(index);
  return label ? MakePositionWord(label->x, label->y) : (u16)kNoPosition;
}
void MapData::SetPlaceLabelPos(int index, u16 word) {
  if (PlaceLabel* label = Label(index)) {
    // Placing a label does not check for another one on the same hex; FindPlaceLabelAt returns the
    // lower index when two share it.
    label->x = (u8)PositionX(word);
    label->y = (u8)PositionY(word);
  }
}
int MapData::GetPlaceLabelShown(int index) {
  PlaceLabel* label = Label(index);
  return label ? label->shown : 0;
}
void MapData::SetPlaceLabelShown(int index, int value) {
  if (PlaceLabel* label = Label(index)) label->shown = (u8)value;
}

// ---- direct access ----

GameHeader* MapData::GetImageHeader() { return Header(); }
SiteRecord* MapData::GetImageSites() { return reinterpret_cast<SiteRecord*>(Img() + kMapOffsetSites); }
NationRecord* MapData::GetImageNations() { return reinterpret_cast<NationRecord*>(Img() + kMapOffsetNations); }
HexCell* MapData::GetImageHexes() { return reinterpret_cast<HexCell*>(Img() + kMapOffsetHexes); }
HexCell* MapData::GetImageHex(int x, int y) { return IsOnMap(x, y) ? ImageHex(x, y) : nullptr; }
PlaceLabel* MapData::GetImagePlaceLabels() { return reinterpret_cast<PlaceLabel*>(Img() + kMapOffsetPlaceLabels); }
u8* MapData::GetOverlaySlots(int x, int y) {
  // Gives the start of the hex's 12 slots inside the live layer, so the caller edits them in place
  // and must stay within 12 bytes.
  return IsOnMap(x, y) ? MapState().overlay[y * kMapSize + x] : nullptr;
}
u8* MapData::GetCodeLayerByte(int x, int y) {
  return IsOnMap(x, y) ? &MapState().codeLayer[y * kMapSize + x] : nullptr;
}
u8* MapData::GetShoreSlots(int x, int y) {
  return IsOnMap(x, y) ? MapState().shore[y * kMapSize + x] : nullptr;
}
// Leaves the dirty flags alone, which is why InitImage and NewMap clear those themselves.
void MapData::ClearLayers() {
  MapDataState& s = MapState();
  memset(s.overlay, 0, sizeof(s.overlay));
  memset(s.codeLayer, 0, sizeof(s.codeLayer));
  memset(s.shore, 0, sizeof(s.shore));
}
u8* MapData::GetDirtyFlags() { return MapState().dirty; }
HexCopyEntry* MapData::GetCopyBuffer() { return MapState().copyBuffer; }
