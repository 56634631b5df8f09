// map_view_frames.h -- the frames of a bundled map that the native test and the Win32 test both
// render, so the two builds can be compared pixel for pixel (header only, portable; with
// GoogleTest for the tests' own set-up).
//
// A frame: the bundled map from the program folder's "map\" loaded into the tables, its
// whole-map pictures rendered from the real tile sheets, the real unit sprites when the art is
// there, the synthetic overlay sheet and canvases, the fixed scene of map_view_fixture.h, a view
// of 20 x 20 hexes at 32 pixels (40 x 40 at 16) from the top-left corner, labels off.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/view_geometry.h"
#include "game/game_files.h"
#include "game/map_data.h"
#include "graphics/program_folder.h"
#include "tests/core/map_view_fixture.h"

namespace mapview {

// The bundled map the frames show.
inline const char* FrameMapName() { return "continent.ozm"; }
// Client size of the view in the frames (with 16-pixel scroll bars): a 656 x 488 back buffer at
// 32-pixel hexes, 648 x 484 at 16.
enum { kFrameClientWidth = 656, kFrameClientHeight = 496 };

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  return (bool)out;
}

// The native test leaves its frames in "mapview-frames" of its own build folder; the Win32 test
// compares with those of the plain native build, named by TAV_NATIVE_FRAME_DIR.
inline const char* FrameFolderName() { return "mapview-frames"; }

// The path of the first file the frames need (the map, both terrain sheets) that the
// ready-to-run folder `dist` lacks, "" when it has them all (a build that has not made the
// bundled data has none of them). The other sheets are drawn with when they are there.
inline std::string MissingFrameFile(const std::string& dist) {
  for (const std::string& name : {std::string("map/") + FrameMapName(), std::string("terares.bmp"),
                                  std::string("terare16.bmp")})
    if (ReadAll(dist + "/" + name).empty()) return dist + "/" + name;
  return "";
}

// Copies the sheets from the ready-to-run folder into `folder` (which becomes the program
// folder), renders the map's pictures there and loads the map into the tables. "" when done,
// else what failed: a copy, or the program's call by name.
inline std::string PrepareFrameMap(const std::string& dist, const std::string& folder) {
  static const char* const kFiles[] = {"terares.bmp", "terare16.bmp", "Beach_32.bmp", "Beach_16.bmp", "Road_32.bmp",
                                       "Road_16.bmp", "Teramsk8.bmp", "unitl.bmp",    "units.bmp"};
  for (const char* name : kFiles) {
    const std::string bytes = ReadAll(dist + "/" + name);
    if (!bytes.empty() && !WriteAll(folder + "/" + name, bytes))
      return "copying " + std::string(name) + " into " + folder;
  }
  SetProgramFolder((folder + "/").c_str());
  const std::string map = dist + "/map/" + FrameMapName();
  if (!MapData::RenderMapPictures(nullptr, map.c_str(), 0)) return "MapData::RenderMapPictures(" + map + ")";
  if (!LoadMapFileIntoTables(map.c_str(), nullptr)) return "LoadMapFileIntoTables(" + map + ")";
  return "";
}

// The sheets of the frames: real tiles and sprites (synthetic sprites without the art),
// synthetic overlay and canvases. "" when installed, else what failed.
inline std::string InstallFrameSheets() {
  InstallSyntheticSheets(false);
  const std::string folder = GetProgramFolder();
  SetMapSheet(kSheetTerrain32, new DibBitmap((folder + "terares.bmp").c_str()));
  SetMapSheet(kSheetTerrain16, new DibBitmap((folder + "terare16.bmp").c_str()));
  if (!ReadAll(folder + "units.bmp").empty() && !LoadUnitSprites()) return "LoadUnitSprites()";
  if (!GetMapSheet(kSheetTerrain32)->IsValid()) return "the terrain sheet terares.bmp: DibBitmap is not valid";
  if (!GetMapSheet(kSheetTerrain16)->IsValid()) return "the terrain sheet terare16.bmp: DibBitmap is not valid";
  return "";
}

// Ends the running test as skipped, saying why; for helpers that return a value.
inline void SkipTest(const std::string& why) { GTEST_SKIP() << why; }

// Readies the frames' map and sheets (PrepareFrameMap, InstallFrameSheets) for the running
// test. True when ready; false when the test ends here: skipped when the ready-to-run folder
// lacks a needed file (named), failed fatally naming what of the program failed.
inline bool ReadyFrameMap(const std::string& dist, const std::string& folder) {
  const std::string missing = MissingFrameFile(dist);
  if (!missing.empty()) {
    SkipTest("the ready-to-run folder has no " + missing);
    return false;
  }
  std::string failed = PrepareFrameMap(dist, folder);
  if (failed.empty()) failed = InstallFrameSheets();
  if (failed.empty()) return true;
  [&] { FAIL() << failed << " failed"; }();
  return false;
}

// Geometry of a frame at hex width w; the size of the back buffer it needs.
inline void SetFrameGeometry(int w, int* width, int* height) {
  SetViewGeometry(GetGameHeader()->mapSize, w);
  SetViewScrollBarSizes(16, 16);
  FitViewToClient(kFrameClientWidth, kFrameClientHeight, width, height);
  *width -= 16;
  *height -= 16;
}

// Renders the frame at hex width w into the back buffer (made here); its BMP image, empty on
// failure.
inline std::vector<uint8_t> RenderFrame(int w) {
  int width, height;
  SetFrameGeometry(w, &width, &height);
  if (!CreateBackBuffer(width, height) || !RenderWholeMapImage()) return {};
  SetScrollOrigin(0, 0);
  if (!RenderMapBackBuffer()) return {};
  return BackBufferBmp(GetMapSheet(kSheetTerrain32)->GetColors());  // the game's colours, for viewing
}

inline std::string FrameFileName(int w) { return std::string("mapview_") + std::to_string(w) + ".bmp"; }

}  // namespace mapview
