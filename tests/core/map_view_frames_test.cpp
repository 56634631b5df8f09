// The frames of a bundled map at both zooms, rendered natively and left beside the ready-to-run
// folder for the Win32 test to compare with.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/core/map_display_fixture.h"
#include "tests/core/map_view_frames.h"
#include "tests/core/test_support.h"

namespace mapview {
namespace {

class MapViewFramesTest : public MapDisplayTest {};

TEST_F(MapViewFramesTest, BundledMapAtBothZooms) {
  const std::string dist = DistFolder();
  if (!PrepareFrameMap(dist, dir_.Path(""))) GTEST_SKIP() << "no bundled map or tile sheets in " << dist;
  ASSERT_EQ(InstallFrameSheets(), 1);
  BuildScene();
  std::error_code ec;
  std::filesystem::create_directories(FrameFolder(dist), ec);
  for (int w : {32, 16}) {
    std::vector<uint8_t> frame = RenderFrame(w);
    ASSERT_FALSE(frame.empty()) << w;
    const MapBackBuffer* back = GetMapBackBuffer();
    EXPECT_EQ(back->width, w == 32 ? 656 : 648);
    EXPECT_EQ(back->height, w == 32 ? 488 : 484);
    std::set<int> values;
    for (int y = 0; y < back->height; y += 3)
      for (int x = 0; x < back->width; x += 3) values.insert(*SurfacePixel(BackBufferSurface(), x, y));
    EXPECT_GT(values.size(), 20u) << "a frame of real terrain, units and marks";
    EXPECT_EQ(RenderFrame(w), frame) << "the same frame twice";
    ASSERT_TRUE(WriteAll(FrameFolder(dist) + "/" + FrameFileName(w), std::string(frame.begin(), frame.end())));
  }
}

}  // namespace
}  // namespace mapview
