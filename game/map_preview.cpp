// map_preview.cpp -- MapData's map preview: the summary of a map file (nations, fog switch, level,
// site counts, name, comments and the 144 x 144 overview pictures) for the file pickers.
#include "game/map_preview.h"

#include <cstring>
#include <new>
#include <vector>

#include "game/map_data_state.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "support/sjis_text.h"

namespace {

// Whether the preview of this build shows a file with this header.
int IsPreviewableFile(const u8* image) {
  const char* magic = (const char*)image;
  auto is = [magic](int index) { return memcmp(magic, GetFileMagic(index), 8) == 0; };
  if (kMapBuildLayout.editorBuild) return (is(kMagicMap) || is(kMagicTempMap)) && image[8] == 0 && image[9] == 0;
  return is(kMagicMap) || is(kMagicGame);
}

void FillPreview(MapPreview* preview, const u8* image, const char* path) {
  const GameHeader* header = reinterpret_cast<const GameHeader*>(image + kMapOffsetHeader);
  const NationRecord* nations = reinterpret_cast<const NationRecord*>(image + kMapOffsetNations);
  const SiteRecord* sites = reinterpret_cast<const SiteRecord*>(image + kMapOffsetSites);
  SjisCopy(preview->path, sizeof(preview->path), path);
  CopyFieldText(preview->name, header->title, sizeof(header->title));
  for (int i = 0; i < kMapCommentCount; i++) {
    memcpy(preview->comments[i], image + kMapOffsetComments + i * kMapCommentSize, kMapCommentSize);
    preview->comments[i][kMapCommentSize] = 0;
  }
  for (int n = 0; n < kNationCount; n++) {
    int controller = nations[n].controller;
    if (controller == kControllerNone0 || controller == kControllerNone1) continue;
    preview->nationBits |= (u16)(1 << n);
    preview->nationCount++;
  }
  preview->searchFlag = header->searchFlag;
  preview->level = header->level;
  for (int i = 0; i < kSiteCount; i++) {
    int kind = sites[i].kind, owner = sites[i].owner;
    if (kind < kSiteCapital || kind > kSiteNavalBase || owner < 1 || owner > kNeutralOwner) continue;
    preview->siteCounts[(owner - 1) * 8 + (kind - kSiteCapital)]++;
  }
}

int HasColourTable() {
  const u8* table = reinterpret_cast<const u8*>(GetGameColorTable());
  for (size_t i = 0; i < 256 * sizeof(DibColor); i++)
    if (table[i]) return 1;
  return 0;
}

}  // namespace

int GetPreviewSiteCount(const MapPreview* preview, int owner, int kind) {
  if (!preview || owner < 1 || owner > kNeutralOwner || kind < kSiteCapital || kind > kSiteNavalBase) return 0;
  return preview->siteCounts[(owner - 1) * 8 + (kind - kSiteCapital)];
}

int MapData::LoadMapPreview(WindowRef window, const char* path, int noPictures) {
  if (!path) return 0;
  // A file the program's loader refuses shows nothing, like a file that is no map: its tables
  // would fill the preview with garbage.
  if (kMapBuildLayout.takesFile && !kMapBuildLayout.takesFile(path)) return 0;
  std::vector<u8> image(kMapImageMaxSize, 0);
  if (!LoadImageForPreview(image.data(), path, kMapBuildLayout.editorBuild) || !IsPreviewableFile(image.data()))
    return 0;
  // The new record first: when it cannot be had, the previous preview stays whole.
  MapPreview* preview = new (std::nothrow) MapPreview();
  if (!preview) return 0;
  FreeMapPreview();
  FillPreview(preview, image.data(), path);
  MapState().preview = preview;
  if (noPictures) return 1;
  DibBitmap strip("Hqtera.bmp");
  // The pictures take the program's colour table (in the editor, its palette's); an editor
  // without one takes the screen's palette.
  const DibColor* colours = kMapBuildLayout.editorBuild && !HasColourTable() ? nullptr : GetGameColorTable();
  for (int mode = 0; mode < kMapBuildLayout.previewPictureCount && mode < 3; mode++) {
    DibBitmap* picture = new DibBitmap(window, kMapPreviewPictureSize, kMapPreviewPictureSize, colours);
    DrawOverview(picture, &strip, image.data(), mode);
    preview->pictures[mode] = picture;
  }
  return 1;
}

int MapData::FreeMapPreview() {
  MapPreview*& preview = MapState().preview;
  if (!preview) return 1;
  for (DibBitmap* picture : preview->pictures) delete picture;
  delete preview;
  preview = nullptr;
  return 1;
}

MapPreview* MapData::GetMapPreview() { return MapState().preview; }
// A panel calls it at every creation, also after the previous pass's check left a record: that
// record is freed, not forgotten (a picker that reopens would lose one on every pass).
void MapData::InitMapPreview() { FreeMapPreview(); }

int MapData::IsPreviewOfPath(const char* path) {
  const MapPreview* preview = MapState().preview;
  if (!preview || !path) return 0;
  return strncmp(path, preview->path, strlen(preview->path)) == 0;
}
