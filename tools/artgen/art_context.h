// art_context.h -- what tavartgen's painters share during one run: the palette, the glyphs, the
// labels, the weapon catalogue's icon classes, and the list of pictures made so far.
//
// Every picture is registered with AddBitmap/AddFile under its file name, where it goes (the
// program folder, or the resource folder with its resource name) and the properties the game
// relies on (size, bits, key); main writes the files, the resource scripts and the manifest
// from that list, and the tests read the same list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/artgen/art_image.h"
#include "tools/artgen/art_palette.h"

// Where a picture goes.
enum ArtDestination {
  kArtProgramFolder = 0,  // a file the game opens by name from the program folder
  kArtGameResource = 1,   // a resource of tavrin (build/art, listed in tavrin_pictures.rc)
  kArtEditResource = 2,   // a resource of tavedit (build/art, listed in tavedit_pictures.rc)
};

// Resource kinds.
enum ArtKind { kArtBitmap = 0, kArtIcon = 1, kArtCursor = 2, kArtMovie = 3 };  // a movie: an AVI file

struct ArtFile {
  std::string file;         // file name (in the program folder, or in the resource folder)
  ArtDestination where;     // program folder or which program's resources
  ArtKind kind;             // bitmap, icon or cursor
  std::string resource;     // resource name or number ("8010", "HQTERA.BMP"); empty for files
  int width = 0;            // pixels
  int height = 0;
  int bits = 8;             // bits per pixel of a bitmap (1, 4, 8 or 16)
  int key = -1;             // transparent index the game copies it with, -1 none
  int gamePalette = 0;      // 1 when its colour table is the game palette
  std::string what;         // one line on what it holds
  std::vector<uint8_t> bytes;  // the file image
};

// One weapon catalogue row as the sprites need it.
struct ArtWeapon {
  int index;
  int weaponClass;  // 0-18
  int icon;         // large sprite 0-207
  int smallIcon;    // small sprite 0-18
  int maker;        // 0-10
};

struct ArtContext {
  std::string dataFolder;
  ArtPalette palette;
  ArtFont font;
  std::map<std::string, std::string> labels;  // data/art/labels.txt
  std::vector<ArtWeapon> weapons;             // data/weapons.tsv
  std::vector<ArtFile> files;                 // every picture made, in making order

  // The label of a key; aborts with a message when missing (a painter bug).
  const std::string& Label(const std::string& key) const;
  // Registers an 8-bit picture with the game palette as its colour table.
  void AddBitmap(const std::string& file, ArtDestination where, const std::string& resource, const ArtImage& image,
                 int key, const std::string& what);
  // Registers a 4-bit picture (pixels 0-15) with its 16-colour table.
  void AddBitmap4(const std::string& file, const ArtImage& image, const DibColor* colours16, const std::string& what);
  // Registers a 16-bit picture (top row first, 0RRRRRGGGGGBBBBB pixels).
  void AddBitmap16(const std::string& file, ArtDestination where, const std::string& resource, int width, int height,
                   const std::vector<uint16_t>& pixels, const std::string& what);
  // Registers an icon or cursor file image.
  void AddResourceFile(const std::string& file, ArtKind kind, ArtDestination where, const std::string& resource, int width,
                       int height, std::vector<uint8_t> bytes, const std::string& what);
};

// The painters, one per family of pictures (each adds its pictures to the context).
void PaintTerrainSheets(ArtContext& art);     // art_terrain.cpp
void PaintEditorSheets(ArtContext& art);      // art_editor.cpp
void PaintEditorToolPictures(ArtContext& art);  // art_editor_tools.cpp
void PaintUnitSprites(ArtContext& art);       // art_units.cpp
void PaintOverlays(ArtContext& art);          // art_overlays.cpp
void PaintPanels(ArtContext& art);            // art_panels.cpp
void PaintIconsAndCursors(ArtContext& art);   // art_icons.cpp
void PaintMarks(ArtContext& art);             // art_marks.cpp
void PaintDialogPictures(ArtContext& art);    // paint_dialogs.cpp
void PaintBattlePictures(ArtContext& art);    // paint_battle.cpp
void PaintEditorDialogPictures(ArtContext& art);  // art_editor_dialogs.cpp
void PaintTablePictures(ArtContext& art);     // art_tables.cpp
void PaintEmblems(ArtContext& art);           // art_emblems.cpp
void PaintPresentationPictures(ArtContext& art);  // paint_presentation.cpp
void PaintTestCard(ArtContext& art);          // art_test_card.cpp

// Reads the sources (palette, glyphs, labels, weapon icons) and runs every painter; 1, or 0
// with a message.
int MakeAllPictures(ArtContext& art, std::string* error);
// Writes every picture, the resource scripts tavrin_pictures.rc and tavedit_pictures.rc and
// manifest.txt; files are replaced only when the whole write succeeded. 1, or 0 with a message.
int WriteAllPictures(const ArtContext& art, const std::string& outFolder, const std::string& rcFolder, std::string* error);
// The manifest text: one line per picture (file, where, resource, width, height, bits, key, bytes).
std::string BuildArtManifest(const ArtContext& art);
