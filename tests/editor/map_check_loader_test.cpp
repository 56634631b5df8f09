// The map check against the game's loader: every value of the bundled small map that the loader
// refuses is refused by the editor's Open (a malformed table), or reported by the check with its
// place and value, or repaired by it so that the loader takes the map; 生成して保存 writes only
// maps the loader takes; and over thousands of random changes of the map, a map the check
// passes is one the loader takes.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editor/edit_document.h"
#include "editor/edit_map_buffer.h"
#include "editor/edit_map_check.h"
#include "game/game_files.h"
#include "support/disk_file.h"
#include "tests/core/test_support.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

// Offsets into small.ozm of the fields the cases change.
int HexByte(int x, int y, int field) { return kMapOffsetHexes + (y * kMapSize + x) * 6 + field; }
int SiteByte(int row, int field) { return kMapOffsetSites + row * 64 + field; }
int NationByte(int nation, int field) { return kMapOffsetNations + (nation - 1) * 120 + field; }
int HeaderByte(int field) { return kMapOffsetHeader + field; }
int LabelByte(int label, int field) { return kMapOffsetPlaceLabels + label * 40 + field; }

class MapCheckLoaderTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    small_ = ReadBundled("small.ozm");
    ASSERT_EQ(small_.size(), (size_t)kMapImageSize);
    // The real check before 生成して保存, as the dialog runs it.
    GetEditorPartHooks()->mapCheckAuto = [](WindowRef) {
      std::string text;
      return CheckEditorMap(nullptr, &text);
    };
  }
  static std::vector<u8> ReadBundled(const char* name) {
    const std::string path = DistFolder() + "/map/" + name;
    std::vector<u8> bytes(kEditorMapImageSize);
    uint32_t got = 0;
    if (!ReadWholeFile(path.c_str(), bytes.data(), (uint32_t)bytes.size(), &got)) return {};
    bytes.resize(got);
    return bytes;
  }
  // Opens `bytes` as a map file the way the Open command does (no document open before).
  int Open(const std::vector<u8>& bytes, const char* name = "case.ozm") {
    dir_.Write(name, bytes);
    World().boxes.clear();
    return OpenEditorDocumentFile(main_, dir_.Path(name).c_str(), 0);
  }
  // Puts the image of `bytes` into the map in memory as it is, past any Open.
  void Poke(const std::vector<u8>& bytes) {
    MapData::ClearImage(MapData::GetImage());
    memcpy(MapData::GetImage(), bytes.data(), std::min(bytes.size(), (size_t)kMapImageSize));
  }
  std::vector<u8> small_;
};

// The game's loader over the map in memory as a map file would hold it.
int LoaderTakesTheMap() {
  std::vector<u8> file(MapData::GetImage(), MapData::GetImage() + kEditorMapImageSize);
  memcpy(file.data(), GetFileMagic(kMagicMap), 8);
  return CheckMapImage(file.data(), file.size());
}

enum Outcome { kRefusedByOpen, kReported, kRepaired };

struct ByteCase {
  const char* what;
  std::vector<std::pair<int, int>> bytes;  // offset, new value
  Outcome outcome;                         // through the Open command
  const char* message;                     // what the check says of it in memory ("" repaired)
};

const ByteCase kByteCases[] = {
    {"a city's owner 7 (its hex and its site row)", {{HexByte(18, 18, 1), 7}, {SiteByte(1, 1), 7}}, kReported,
     "X=18,Y=18 の所有国（値 7）が正しくありません。一度建物を削除し再度置きなおしてください。"},
    {"a hex's party 200", {{HexByte(0, 0, 2), 200}}, kRefusedByOpen, "X=0,Y=0 の部隊（値 200）が正しくありません。"},
    {"a place label at x 100", {{LabelByte(0, 34), 100}}, kRefusedByOpen,
     "座標ラベル 0 の位置（X=100,Y=16）がマップの外にあります。削除し再度置きなおしてください。"},
    {"map size 0", {{HeaderByte(44), 0}}, kRepaired, ""},
    {"turn limit 101", {{HeaderByte(32), 101}}, kRepaired, ""},
    {"phase 6", {{HeaderByte(46), 6}}, kRepaired, ""},
    {"unit limit 41", {{HeaderByte(50), 41}}, kRepaired, ""},
    {"a controller 9", {{NationByte(1, 18), 9}}, kReported,
     "BLUE国のプレイヤーの設定（値 9）が正しくありません。マップ設定で選び直してください。"},
    {"production type 20", {{NationByte(2, 59), 20}}, kReported,
     "RED国の生産タイプ（値 20）が正しくありません。マップ設定で選び直してください。"},
    {"think level 4", {{NationByte(3, 19), 4}}, kReported,
     "GREEN国の思考の設定（値 4）が正しくありません。マップ設定で選び直してください。"},
    {"a capital at x 48", {{NationByte(1, 16), 48}}, kRefusedByOpen,
     "BLUE国の首都の位置（X=48,Y=23）がマップの外にあります。"},
    {"a site's capacity 17", {{SiteByte(0, 6), 17}}, kRefusedByOpen,
     "建物データ 0（X=16,Y=23）の格納数（値 17）が正しくありません。一度建物を削除し再度置きなおしてください。"},
    {"a stored party 200", {{SiteByte(0, 8), 200}}, kRefusedByOpen,
     "建物データ 0（X=16,Y=23）の格納部隊（値 200）が正しくありません。一度建物を削除し再度置きなおしてください。"},
    {"a victory label 61", {{SiteByte(0, 62), 61}}, kRefusedByOpen,
     "建物データ 0（X=16,Y=23）の勝利条件ラベル（値 61）が正しくありません。一度建物を削除し再度置きなおしてください。"},
};

TEST_F(MapCheckLoaderTest, TheBundledMapIsCleanAndWrittenAsTheGameTakesIt) {
  ASSERT_EQ(Open(small_), 1);
  std::string text;
  EXPECT_EQ(CheckEditorMap(main_, &text), 1) << text;
  World().fileAnswers = {dir_.Path("out.ozm")};
  EditorCommand(main_, kCmdGenerateAndSave, 0);
  EXPECT_EQ(IsLoadableGameFile(dir_.Path("out.ozm").c_str()), 1);
}

TEST_F(MapCheckLoaderTest, EachValueTheLoaderRefusesIsRefusedReportedOrRepaired) {
  for (const ByteCase& c : kByteCases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> changed = small_;
    for (const auto& b : c.bytes) changed[(size_t)b.first] = (u8)b.second;
    ASSERT_EQ(CheckMapImage(changed.data(), changed.size()), 0) << "the game's loader takes it";

    // Through the Open command, the check and 生成して保存.
    const std::string out = dir_.Path("out.ozm");
    std::remove(out.c_str());
    const int opened = Open(changed);
    EXPECT_EQ(opened, c.outcome == kRefusedByOpen ? 0 : 1);
    if (!opened) {
      ASSERT_EQ(World().boxes.size(), 1u);
      EXPECT_EQ(World().boxes[0].text, dir_.Path("case.ozm") + "\nファイルの形式が違います。");
      EXPECT_FALSE(IsEditorDocumentOpen());
    } else {
      std::string text;
      const int clean = CheckEditorMap(main_, &text);
      EXPECT_EQ(clean, c.outcome == kRepaired ? 1 : 0) << text;
      if (c.outcome == kReported) {
        EXPECT_NE(text.find(std::string(c.message) + "\r\n"), std::string::npos) << text;
      }
      World().fileAnswers = {out};
      EditorCommand(main_, kCmdGenerateAndSave, 0);
      if (c.outcome == kRepaired) {
        EXPECT_EQ(IsLoadableGameFile(out.c_str()), 1) << "the repaired map is written as the game takes it";
      } else {
        EXPECT_FALSE(DiskFileExists(out.c_str())) << "a map with a reported value is written";
      }
      MarkDocumentClosed();
    }

    // The same values in the map in memory, however they got there: reported or repaired.
    Poke(changed);
    std::string text;
    const int clean = CheckEditorMap(main_, &text);
    EXPECT_EQ(clean, c.message[0] ? 0 : 1) << text;
    if (c.message[0]) {
      EXPECT_NE(text.find(std::string(c.message) + "\r\n"), std::string::npos) << text;
    }
    if (clean) {
      EXPECT_EQ(LoaderTakesTheMap(), 1);
    }
  }
}

TEST_F(MapCheckLoaderTest, GenerateAndSaveWritesNoMapTheLoaderRefusesWhateverTheCheckSaid) {
  GetEditorPartHooks()->mapCheckAuto = [](WindowRef) { return 1; };  // a check that missed it
  ASSERT_EQ(Open(small_), 1);
  MapData::GetImageNations()[1].controller = 9;
  for (int command : {kCmdGenerateAndSave, kCmdSaveAs}) {
    SCOPED_TRACE(command);
    World().boxes.clear();
    World().fileAnswers = {dir_.Path("refused.ozm")};
    EditorCommand(main_, command, 0);
    EXPECT_FALSE(DiskFileExists(dir_.Path("refused.ozm").c_str()));
    ASSERT_EQ(World().boxes.size(), 1u);
    EXPECT_EQ(World().boxes[0].text,
              "ゲームが読み込めない値があるため、マップファイルを保存しませんでした。\n"
              "RED国のプレイヤーの設定（値 9）が正しくありません。マップ設定で選び直してください。\n"
              "マップチェックで確認してください。");
    EXPECT_EQ(World().boxes[0].caption, "Orvanta マップエディタ");
  }
  // A working map keeps everything, as ever.
  World().fileAnswers = {dir_.Path("work.tmt")};
  EditorCommand(main_, kCmdSaveAs, 0);
  EXPECT_TRUE(DiskFileExists(dir_.Path("work.tmt").c_str()));
}

// Random changes of the bundled map: single bytes anywhere in what the game reads, short runs of
// random bytes, and whole random bodies. Through the Open: a refused file has malformed tables;
// an opened one leaves no malformed table in memory. In memory, opened or not: a map the check
// passes is one the game's loader takes.
TEST_F(MapCheckLoaderTest, AMapTheCheckPassesIsAMapTheLoaderTakes) {
  std::mt19937 random(20240617);
  auto below = [&](int n) { return (int)(random() % (uint32_t)n); };
  int refused = 0, passed = 0, reported = 0, repaired = 0;
  for (int round = 0; round < 3000; round++) {
    std::vector<u8> changed = small_;
    const int kind = round < 2000 ? 0 : round < 2800 ? 1 : 2;
    if (kind == 0) {
      changed[(size_t)(16 + below(kMapImageSize - 16))] = (u8)below(256);
    } else if (kind == 1) {
      const int length = 1 + below(8), at = 16 + below(kMapImageSize - 16 - length);
      for (int i = 0; i < length; i++) changed[(size_t)(at + i)] = (u8)below(256);
    } else {
      for (size_t i = 16; i < changed.size(); i++) changed[i] = (u8)below(256);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    const int takenBefore = CheckMapImage(changed.data(), changed.size());

    dir_.Write("case.ozm", changed);
    const std::string path = dir_.Path("case.ozm");
    const int probe = EditProbeMapFile(path.c_str(), kMagicMap);
    if (probe) {
      refused++;
      ASSERT_EQ(probe, 22006);
      EXPECT_FALSE(EditMapTablesSound(changed.data(), kGamePlaceLabelCount));
      EXPECT_EQ(EditLoadMapFile(main_, path.c_str()), 0);
    } else {
      ASSERT_EQ(EditLoadMapFile(main_, path.c_str()), 1);
      EXPECT_TRUE(EditMapTablesSound(MapData::GetImage(), kEditorPlaceLabelCount));
    }
    if (kind == 2) {
      EXPECT_NE(probe, 0) << "a random body opens";
    }

    Poke(changed);
    std::string text;
    if (CheckEditorMap(main_, &text)) {
      passed++;
      ASSERT_EQ(LoaderTakesTheMap(), 1) << "the check passed a map the loader refuses";
      repaired += !takenBefore;
    } else {
      reported += !takenBefore;
    }
  }
  // Every kind of outcome happened, so the property was tried.
  EXPECT_GT(refused, 400);
  EXPECT_GT(passed, 1500);
  EXPECT_GT(reported, 400);
  EXPECT_GT(repaired, 80);
}

}  // namespace
}  // namespace edittest
