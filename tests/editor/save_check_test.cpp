// What keeps a map from being lost or saved unchecked: "名前を付けて保存" of a map file runs the
// map check first (as "生成して保存" does); the map check's repairs and the conversion of an
// older map's site codes mark the document modified.
#include <string>

#include "editor/edit_document.h"
#include "editor/edit_map_check.h"
#include "support/disk_file.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

int g_checkRuns = 0;
int g_checkAnswer = 1;
int FakeCheck(WindowRef) {
  g_checkRuns++;
  return g_checkAnswer;
}

class SaveCheckTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    g_checkRuns = 0;
    g_checkAnswer = 1;
    GetEditorPartHooks()->mapCheckAuto = FakeCheck;
  }
  int32_t Size(const char* name) { return GetDiskFileSize(dir_.Path(name).c_str()); }
};

TEST_F(SaveCheckTest, SaveAsAMapFileWritesNothingWhenTheMapCheckFails) {
  NewDocument();
  g_checkAnswer = 0;
  World().fileAnswers = {dir_.Path("bad.ozm")};
  EditorCommand(main_, kCmdSaveAs, 0);
  EXPECT_EQ(g_checkRuns, 1);
  EXPECT_FALSE(DiskFileExists(dir_.Path("bad.ozm").c_str()));
  EXPECT_TRUE(IsEditorDocumentUntitled());
  EXPECT_STREQ(GetEditorDocumentPath(), "");
  // Upper-case extensions are map files too.
  World().fileAnswers = {dir_.Path("BAD2.OZM")};
  EditorCommand(main_, kCmdSaveAs, 0);
  EXPECT_EQ(g_checkRuns, 2);
  EXPECT_FALSE(DiskFileExists(dir_.Path("BAD2.OZM").c_str()));
}

TEST_F(SaveCheckTest, SaveAsAMapFileIsWrittenOnceTheCheckPassesAndAWorkingMapNeedsNoCheck) {
  NewDocument();
  World().fileAnswers = {dir_.Path("good.ozm")};
  EditorCommand(main_, kCmdSaveAs, 0);
  EXPECT_EQ(g_checkRuns, 1);
  EXPECT_EQ(Size("good.ozm"), 42270);
  EXPECT_FALSE(IsEditorDocumentUntitled());
  World().fileAnswers = {dir_.Path("work.tmt")};
  EditorCommand(main_, kCmdSaveAs, 0);
  EXPECT_EQ(g_checkRuns, 1);
  EXPECT_EQ(Size("work.tmt"), 99870);
  // "生成して保存" checks once, before its picker.
  World().fileAnswers = {dir_.Path("gen.ozm")};
  EditorCommand(main_, kCmdGenerateAndSave, 0);
  EXPECT_EQ(g_checkRuns, 2);
  EXPECT_EQ(Size("gen.ozm"), 42270);
}

TEST_F(SaveCheckTest, AMapFileSavedWithoutTheLayersSaysSoFirstAndKeepsTheMapModified) {
  NewDocument();
  // Without layers a map file loses nothing: no question, and the map is saved.
  World().fileAnswers = {dir_.Path("plain.ozm")};
  EditorCommand(main_, kCmdSaveAs, 0);
  EXPECT_TRUE(World().boxes.empty());
  EXPECT_EQ(IsEditorDocumentModified(), 0);
  // A map with layer codes (a working map's coast edges): No writes nothing.
  MapData::GetShoreSlots(4, 4)[2] = 7;
  MarkEditorDocumentModified();
  World().boxAnswers = {kIdNo};
  World().fileAnswers = {dir_.Path("layers.ozm")};
  EditorCommand(main_, kCmdSaveAs, 0);
  ASSERT_EQ(World().boxes.size(), 1u);
  EXPECT_NE(World().boxes[0].text.find("重ね描き"), std::string::npos) << World().boxes[0].text;
  EXPECT_NE(World().boxes[0].text.find(".tmt"), std::string::npos);
  EXPECT_EQ(World().boxes[0].caption, "Orvanta マップエディタ");
  EXPECT_FALSE(DiskFileExists(dir_.Path("layers.ozm").c_str()));
  EXPECT_STREQ(GetEditorDocumentPath(), dir_.Path("plain.ozm").c_str());
  // Yes writes the map file, and the map stays modified: closing asks.
  World().boxes.clear();
  World().fileAnswers = {dir_.Path("layers.ozm")};
  EditorCommand(main_, kCmdGenerateAndSave, 0);
  ASSERT_EQ(World().boxes.size(), 1u);
  EXPECT_EQ(Size("layers.ozm"), 42270);
  EXPECT_FALSE(IsEditorDocumentUntitled());
  EXPECT_EQ(IsEditorDocumentModified(), 1);
  // The close prompt offers the save, which goes to the working map beside it with the layers.
  World().boxes.clear();
  World().boxAnswers = {kIdYes, kIdYes};
  EditorCommand(main_, kCmdClose, 0);
  ASSERT_EQ(World().boxes.size(), 2u);
  EXPECT_EQ(World().boxes[0].text, "マップをセーブしますか？");
  EXPECT_FALSE(IsEditorDocumentOpen());
  ASSERT_EQ(Size("layers.tmt"), 99870);
  ASSERT_EQ(EditLoadTempMap(main_, dir_.Path("layers.tmt").c_str()), 1);
  EXPECT_EQ(MapData::GetShoreSlots(4, 4)[2], 7);
}

TEST_F(SaveCheckTest, AMapFileRefusedByTheCheckInTheClosePromptKeepsTheMapOpen) {
  NewDocument();
  g_checkAnswer = 0;
  World().boxAnswers = {kIdYes};
  World().fileAnswers = {dir_.Path("closing.ozm")};
  EditorCommand(main_, kCmdClose, 0);
  EXPECT_EQ(g_checkRuns, 1);
  EXPECT_TRUE(IsEditorDocumentOpen());
  EXPECT_FALSE(DiskFileExists(dir_.Path("closing.ozm").c_str()));
}

TEST_F(SaveCheckTest, TheMapChecksRepairsMarkTheDocumentModified) {
  NewDocument();
  MapData::PaintHex(10, 10, kSiteCity, 2, 0);
  MarkEditorDocumentSaved();
  std::string shown;
  RunMapCheckText(main_, &shown);
  EXPECT_EQ(IsEditorDocumentModified(), 0) << "a check that repairs nothing changes nothing";
  // A site hex that lost its link to its record is linked again by the check.
  MapData::GetImageHex(10, 10)->site = kNoIndex;
  RunMapCheckText(main_, &shown);
  EXPECT_NE(MapData::GetImageHex(10, 10)->site, kNoIndex);
  EXPECT_EQ(IsEditorDocumentModified(), 1);
}

TEST_F(SaveCheckTest, AMapOpenedWithTheOldSiteCodesConvertedCountsAsModified) {
  NewDocument();
  const std::string path = WriteMapFile("old.ozm");
  World().boxAnswers = {kIdNo};
  World().fileAnswers = {path};
  EditorCommand(main_, kCmdOpenConverting, 0);
  ASSERT_TRUE(IsEditorDocumentOpen());
  EXPECT_FALSE(IsEditorDocumentUntitled());
  EXPECT_EQ(IsEditorDocumentModified(), 1);
  // The same file opened as it is is not modified.
  World().boxAnswers = {kIdNo};
  World().fileAnswers = {path};
  EditorCommand(main_, kCmdOpen, 0);
  EXPECT_EQ(IsEditorDocumentModified(), 0);
}

}  // namespace
}  // namespace edittest
