// map_test_support.h -- the fixture and helpers of the MapData tests, shared by the game's
// (tests/core) and the editor's (tests/editor) test programs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/map_data.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"

namespace maptest {

// A fresh folder, removed with everything in it; it is also the program folder while it lives.
class MapTempDir {
 public:
  MapTempDir() {
    char pattern[] = "/tmp/tavmap-XXXXXX";
    const char* made = mkdtemp(pattern);
    root_ = made ? made : "/tmp/tavmap-fallback";
    SetProgramFolder((root_ + "/").c_str());
  }
  ~MapTempDir() {
    SetProgramFolder(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  void Write(const std::string& name, const std::vector<u8>& bytes) const {
    std::ofstream(Path(name), std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
  }
  std::vector<u8> Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    return std::vector<u8>(text.begin(), text.end());
  }

 private:
  std::string root_;
};

// A fresh image with a new map of plains; the tool state back at its start.
class MapDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecordedMessageBoxes();
    ASSERT_EQ(MapData::InitImage(), 1);
    MapData::NewMap(kTerrainPlain);
    MapData::SetDrawKind(kDrawPen);
    MapData::SetNeighbourPen(0);
    MapData::SetMarkMode(0);
    MapData::SetRoadMode(0);
    MapData::SetPenRoadByte(0);
    MapData::SetPenTerrain(kTerrainPlain);
    MapData::SetPenOwner(0);
    MapData::ClearCopyBuffer();
    MapData::SetCopyState(kCopyIdle);
    MapData::SetStartHex({-1, -1});
    MapData::SetEndHex({-1, -1});
  }
  void TearDown() override { MapData::FreeImage(); }
  MapTempDir dir_;
};

// A pattern that differs at every byte of a buffer.
inline void FillPattern(u8* bytes, size_t size, int seed) {
  for (size_t i = 0; i < size; i++) bytes[i] = (u8)((i * 7 + (size_t)seed * 13 + i / 251) & 0xFF);
}

// A map file's bytes with the byte at `offset` set to `value`, or, for offset -1, a garbage body
// (every byte after the 16-byte header a pattern).
inline std::vector<u8> ChangedMapFile(std::vector<u8> bytes, int offset, int value) {
  if (offset >= 0) {
    bytes[(size_t)offset] = (u8)value;
  } else {
    for (size_t i = 16; i < bytes.size(); i++) bytes[i] = (u8)(i * 37 + i / 7);
  }
  return bytes;
}

// The file layout of a build that keeps `placeLabels` place labels, checked at the offsets the
// documented map layout gives, not the constants of the code: the map file ends right after its
// last place label at 32,070 + 40 x label; a temporary map is that image followed by the three
// layers of 27,648, 2,304 and 27,648 bytes; a map written by hand gives its last label back.
inline void ExpectMapFileLayout(const MapTempDir& dir, int placeLabels) {
  const int last = placeLabels - 1;
  const size_t lastLabel = 32070 + 40 * (size_t)last, imageSize = lastLabel + 40;
  MapData::SetPlaceLabelText(last, "LAST");
  MapData::SetPlaceLabelPos(last, MakePositionWord(46, 47));
  MapData::GetOverlaySlots(0, 0)[0] = 0xA1;
  *MapData::GetCodeLayerByte(0, 0) = 0xB2;
  MapData::GetShoreSlots(47, 47)[11] = 0xC3;
  ASSERT_EQ(MapData::SaveMapFile(nullptr, dir.Path("layout.ozm").c_str()), 1);
  ASSERT_EQ(MapData::SaveTempMap(nullptr, dir.Path("layout.tmt").c_str()), 1);
  const std::vector<u8> map = dir.Read("layout.ozm"), temp = dir.Read("layout.tmt");
  ASSERT_EQ(map.size(), imageSize);
  EXPECT_EQ(0, memcmp(map.data() + lastLabel, "LAST", 5));
  EXPECT_EQ(map[lastLabel + 34], 46);
  EXPECT_EQ(map[lastLabel + 35], 47);
  ASSERT_EQ(temp.size(), imageSize + 27648 + 2304 + 27648);
  EXPECT_EQ(0, memcmp(temp.data(), "ZRTMPMP", 8));
  EXPECT_EQ(0, memcmp(temp.data() + 16, map.data() + 16, imageSize - 16)) << "the image, then the layers";
  EXPECT_EQ(temp[imageSize], 0xA1);
  EXPECT_EQ(temp[imageSize + 27648], 0xB2);
  EXPECT_EQ(temp.back(), 0xC3);

  std::vector<u8> hand(imageSize, 0);
  memcpy(hand.data(), "ZRMAP20", 8);
  memcpy(hand.data() + lastLabel, "HAND", 4);
  hand[lastLabel + 34] = 3;
  hand[lastLabel + 35] = 4;
  dir.Write("hand.ozm", hand);
  ASSERT_EQ(MapData::LoadMapFile(nullptr, dir.Path("hand.ozm").c_str()), 1);
  EXPECT_STREQ(MapData::GetPlaceLabelText(last).c_str(), "HAND");
  EXPECT_EQ(MapData::GetPlaceLabelPos(last), MakePositionWord(3, 4));
}

}  // namespace maptest
