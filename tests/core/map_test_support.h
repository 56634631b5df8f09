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

}  // namespace maptest
