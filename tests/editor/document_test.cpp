// The editor's document: the close prompt and the exit question, open over an untitled map,
// saving an opened map beside it as a working map, failed saves, the window toggles and the
// menus, a new map on an underlay picture, generate and save.
#include <sys/stat.h>

#include <cstring>

#include "editor/edit_document.h"
#include "editor/edit_map_check.h"
#include "editor/edit_settings.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

class DocumentTest : public EditorTest {
 protected:
  void Press(int x, int y) {
    MapPoint at = ClientPointOfHex(x, y);
    EditViewLeftDown(World().view, at);
    EditViewLeftUp(World().view, at);
  }
  // Opens `path` through the Open command (the dialog answers it).
  void Open(const std::string& path) {
    World().fileAnswers.push_back(path);
    EditorCommand(main_, kCmdOpen, 0);
  }
  bool Destroyed() const {
    for (int slot : World().destroyed)
      if (slot == kEditMainWindow) return true;
    return false;
  }
  const std::string& BoxText(size_t i) const { return World().boxes.at(i).text; }
};

TEST_F(DocumentTest, ExitWithAnUntitledMapAsksToSaveAndThenToExit) {
  NewDocument();
  EXPECT_TRUE(IsEditorDocumentUntitled());
  EXPECT_EQ(World().visible.count(kEditMapView), 1u);
  World().boxAnswers = {kIdNo, kIdYes};
  EditorCommand(main_, kCmdExit, 0);
  ASSERT_EQ(World().boxes.size(), 2u);
  EXPECT_EQ(BoxText(0), "マップをセーブしますか？");
  EXPECT_EQ(World().boxes[0].caption, "Orvanta マップエディタ");
  EXPECT_EQ(World().boxes[0].type & 0xF, (unsigned)kMbYesNo);
  EXPECT_EQ(BoxText(1), "Orvanta マップエディタを終了します。よろしいですか？");
  EXPECT_TRUE(Destroyed());
  EXPECT_FALSE(IsEditorDocumentOpen());  // No to the save still closed the map
}

TEST_F(DocumentTest, NoToTheExitQuestionLeavesTheEditorRunningWithoutADocument) {
  NewDocument();
  World().boxAnswers = {kIdNo, kIdNo};
  EditorCommand(main_, kCmdExit, 0);
  EXPECT_FALSE(Destroyed());
  EXPECT_FALSE(IsEditorDocumentOpen());
  EXPECT_EQ(World().visible.count(kEditMapView), 0u);
  for (int id : {kCmdClose, kCmdSave, kCmdSaveAs, kCmdGenerateAndSave}) EXPECT_EQ(World().menuEnabled[id], 0) << id;
  for (int position : {1, 2, 3}) EXPECT_EQ(World().popupEnabled[position], 0) << position;
}

TEST_F(DocumentTest, ATitledMapIsClosedWithoutAQuestionUntilItIsEdited) {
  NewDocument();
  const std::string path = WriteMapFile("calm.ozm");
  World().boxAnswers = {kIdNo};
  Open(path);
  ASSERT_TRUE(IsEditorDocumentOpen());
  EXPECT_FALSE(IsEditorDocumentUntitled());
  for (int position : {1, 2, 3}) EXPECT_EQ(World().popupEnabled[position], 1) << position;
  World().boxes.clear();
  EditorCommand(main_, kCmdClose, 0);
  EXPECT_TRUE(World().boxes.empty());
  Open(path);
  Press(4, 4);
  EXPECT_TRUE(IsEditorDocumentModified());
  World().boxAnswers = {kIdNo};
  EditorCommand(main_, kCmdClose, 0);
  ASSERT_EQ(World().boxes.size(), 1u);
  EXPECT_EQ(BoxText(0), "マップをセーブしますか？");
}

TEST_F(DocumentTest, OpeningOverAnUntitledMapAsksFirstAndACancelledSaveKeepsIt) {
  NewDocument();
  const std::string path = WriteMapFile("other.ozm");
  Press(5, 5);
  World().boxAnswers = {kIdYes};
  World().fileAnswers = {path, ""};  // the file to open, then the Save dialog cancelled
  EditorCommand(main_, kCmdOpen, 0);
  ASSERT_EQ(World().fileRequests.size(), 2u);
  EXPECT_EQ(World().fileRequests[0].save, 0);
  EXPECT_EQ(World().fileFilters[0], "マップファイル(*.ozm;*.tmt)");
  EXPECT_EQ(World().fileRequests[1].save, 1);
  EXPECT_EQ(World().fileFilters[1], "マップファイル(*.tmt)");
  EXPECT_TRUE(IsEditorDocumentOpen());
  EXPECT_TRUE(IsEditorDocumentUntitled());
  EXPECT_EQ(MapData::GetImageHex(5, 5)->terrain, kTerrainPlain);  // the file was not loaded
  EXPECT_EQ(World().visible.count(kEditMapView), 1u);
}

TEST_F(DocumentTest, SavingAnOpenedMapWritesTheWorkingMapBesideIt) {
  NewDocument();
  MapData::SetName("ORIGINAL");
  const std::string ozm = WriteMapFile("small.ozm");
  const std::vector<u8> original = dir_.Read("small.ozm");
  World().boxAnswers = {kIdNo};
  Open(ozm);
  Press(3, 3);
  World().boxes.clear();
  World().boxAnswers = {kIdYes};
  EditorCommand(main_, kCmdSave, 0);
  ASSERT_EQ(World().boxes.size(), 1u);
  EXPECT_EQ(BoxText(0), "small.tmtファイルとして保存します。");
  EXPECT_EQ(World().boxes[0].caption, "上書き保存");
  EXPECT_EQ(GetDiskFileSize(dir_.Path("small.tmt").c_str()), 99870);
  EXPECT_TRUE(dir_.Read("small.ozm") == original);
  EXPECT_EQ(std::string(GetEditorDocumentPath()), dir_.Path("small.tmt"));
  EXPECT_FALSE(IsEditorDocumentModified());
  // Later saves go to the working map without a question.
  World().boxes.clear();
  Press(4, 4);
  EditorCommand(main_, kCmdSave, 0);
  EXPECT_TRUE(World().boxes.empty());
  EXPECT_TRUE(World().fileRequests.size() == 1u);  // only the Open dialog ever ran
  // The map opened again asks before it overwrites; No writes nothing.
  const std::vector<u8> working = dir_.Read("small.tmt");
  Open(ozm);
  Press(6, 6);
  World().boxes.clear();
  World().boxAnswers = {kIdNo};
  EditorCommand(main_, kCmdSave, 0);
  ASSERT_EQ(World().boxes.size(), 1u);
  EXPECT_EQ(BoxText(0), "small.tmtファイルに上書き保存してもいいですか？");
  EXPECT_TRUE(dir_.Read("small.tmt") == working);
  EXPECT_TRUE(IsEditorDocumentModified());
}

TEST_F(DocumentTest, AFailedSaveIsShownAndKeepsTheMapUnsaved) {
  NewDocument();
  World().fileAnswers = {dir_.Path("no-such-folder/map.tmt")};
  EditorCommand(main_, kCmdSaveAs, 0);
  ASSERT_EQ(World().boxes.size(), 1u);
  EXPECT_NE(BoxText(0).find("map.tmt"), std::string::npos);
  EXPECT_NE(BoxText(0).find("ファイルに書き込みできません。"), std::string::npos);
  EXPECT_TRUE(IsEditorDocumentUntitled());
  // So the close prompt still asks, and a failed save there keeps the map open.
  World().boxes.clear();
  World().boxAnswers = {kIdYes};
  World().fileAnswers = {dir_.Path("no-such-folder/map.tmt")};
  EditorCommand(main_, kCmdClose, 0);
  EXPECT_TRUE(IsEditorDocumentOpen());
}

// A working map saved onto a read-only file: the write-error box names it, the file keeps every
// byte and its attribute, and the map stays unsaved; once the file is writable the save goes on.
TEST_F(DocumentTest, ASaveOntoAReadOnlyFileIsShownAndKeepsTheFile) {
  NewDocument();
  const std::vector<u8> kept = {'k', 'e', 'p', 't', 0, 0xFF};
  dir_.Write("locked.tmt", kept);
  const std::string path = dir_.Path("locked.tmt");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  World().fileAnswers = {path};
  EditorCommand(main_, kCmdSaveAs, 0);
  ASSERT_EQ(World().boxes.size(), 1u);
  EXPECT_NE(BoxText(0).find("locked.tmt"), std::string::npos);
  EXPECT_NE(BoxText(0).find("ファイルに書き込みできません。"), std::string::npos);
  EXPECT_TRUE(dir_.Read("locked.tmt") == kept);
  EXPECT_EQ(IsDiskFileReadOnly(path.c_str()), 1);
  EXPECT_TRUE(IsEditorDocumentUntitled());
  chmod(path.c_str(), 0644);
  World().boxes.clear();
  World().fileAnswers = {path};
  EditorCommand(main_, kCmdSaveAs, 0);
  EXPECT_TRUE(World().boxes.empty());
  EXPECT_EQ(GetDiskFileSize(path.c_str()), 99870);
  EXPECT_FALSE(IsEditorDocumentUntitled());
}

TEST_F(DocumentTest, SaveAsWritesAWorkingMapAndGenerateAndSaveAMapFile) {
  // The real map check stands behind "生成して保存", as in the program.
  GetEditorPartHooks()->mapCheckAuto = [](WindowRef) {
    std::string text;
    return CheckEditorMap(nullptr, &text);
  };
  NewDocument();
  World().fileAnswers = {dir_.Path("work.tmt"), dir_.Path("final.ozm")};
  EditorCommand(main_, kCmdSaveAs, 0);
  EXPECT_EQ(GetDiskFileSize(dir_.Path("work.tmt").c_str()), 99870);
  EXPECT_FALSE(IsEditorDocumentUntitled());
  // A new sea map has no nation in play: the check refuses it and no Save dialog opens.
  EditorCommand(main_, kCmdGenerateAndSave, 0);
  EXPECT_EQ(World().fileRequests.size(), 1u);
  EXPECT_FALSE(DiskFileExists(dir_.Path("final.ozm").c_str()));
  // Two nations in play with capitals, budgets and weapons: the check passes, the map is written.
  for (int n = 1; n <= 2; n++) {
    NationRecord& nation = MapData::GetImageNations()[n - 1];
    nation.controller = kControllerHuman;
    nation.funds = 5000;
    nation.producible[0][0] = 3;
    const int x = n * 10, y = n * 10;
    const int row = MapData::AddSite(x, y, n, kSiteCapital);
    ASSERT_NE(row, kNoIndex);
    HexCell* hex = MapData::GetImageHex(x, y);
    hex->terrain = kSiteCapital;
    hex->owner = (u8)n;
    hex->site = (u8)row;
  }
  EditorCommand(main_, kCmdGenerateAndSave, 0);
  ASSERT_EQ(World().fileRequests.size(), 2u);
  EXPECT_EQ(World().fileFilters[1], "マップファイル(*.ozm)");
  EXPECT_EQ(GetDiskFileSize(dir_.Path("final.ozm").c_str()), 42270);
  EXPECT_STREQ(MapData::GetPictureName(0), "final.bml");
  // Without a document the save commands do nothing.
  World().boxAnswers = {kIdNo};
  EditorCommand(main_, kCmdClose, 0);
  EditorCommand(main_, kCmdSaveAs, 0);
  EditorCommand(main_, kCmdSave, 0);
  EditorCommand(main_, kCmdGenerateAndSave, 0);
  EXPECT_EQ(World().fileRequests.size(), 2u);
}

TEST_F(DocumentTest, TogglingTheHqFromTheMenuSetsTheToolButton) {
  NewDocument();
  EditorCommand(main_, kCmdToggleHq, 0);
  EXPECT_EQ(World().visible.count(kEditHqWindow), 1u);
  EXPECT_EQ(World().CountSent(kEditHqWindow, WM_EDIT_REFRESH), 1);  // refreshed before it shows
  EXPECT_EQ(World().menuChecked[kCmdToggleHq], 1);
  EXPECT_EQ((World().buttonChecked[{kEditToolWindow, 1003}]), 1);
  EditorCommand(main_, kCmdToggleHq, 0);
  EXPECT_EQ(World().visible.count(kEditHqWindow), 0u);
  EXPECT_EQ(World().menuChecked[kCmdToggleHq], 0);
  EXPECT_EQ((World().buttonChecked[{kEditToolWindow, 1003}]), 0);
  // The sample window never exists: its toggle does nothing.
  EditorCommand(main_, kCmdToggleSample, 0);
  EXPECT_EQ(World().visible.count(kEditSampleWindow), 0u);
  // Closing the document hides every tool window.
  EditorCommand(main_, kCmdTogglePalette, 0);
  EditorCommand(main_, kCmdToggleTool, 0);
  World().boxAnswers = {kIdNo};
  EditorCommand(main_, kCmdClose, 0);
  EXPECT_TRUE(World().visible.empty());
}

TEST_F(DocumentTest, ANewDocumentShowsTheViewAtTheDefaultLayout) {
  MapData::SetPenTerrain(kSiteCity);  // a pen picked in an earlier document
  MapData::SetPenOwner(2);
  NewDocument();
  EXPECT_EQ(MapData::GetImageHex(0, 0)->terrain, kTerrainSea);
  EXPECT_EQ(MapData::GetHexPixelSize(), 32);
  EXPECT_EQ(MapData::GetHexFrame(), 1);
  EXPECT_EQ(World().menuChecked[kCmdHexSize32], 1);
  EXPECT_EQ(World().menuChecked[kCmdHexFrame], 1);
  EXPECT_EQ(World().menuChecked[kCmdDrawKindFirst], 1);
  EXPECT_EQ(World().menuChecked[kCmdPenSingle], 1);
  EXPECT_EQ((World().buttonChecked[{kEditPalette, 2001}]), 1);
  EXPECT_EQ(MapData::GetPenTerrain(), kTerrainPlain);
  EXPECT_EQ(MapData::GetPenOwner(), 0);
  EditorCommand(main_, kCmdHexSize16, 0);
  EXPECT_EQ(MapData::GetHexPixelSize(), 16);
  EXPECT_EQ(World().menuChecked[kCmdHexSize32], 0);
  EXPECT_EQ((World().buttonChecked[{kEditToolWindow, 1000}]), 1);
  EditorCommand(main_, kCmdHexFrame, 0);  // 0 toggles
  EXPECT_EQ(MapData::GetHexFrame(), 0);
  EXPECT_EQ((World().buttonChecked[{kEditToolWindow, 1002}]), 0);
  EditorCommand(main_, kCmdHexFrame, 1);
  EXPECT_EQ(MapData::GetHexFrame(), 1);
  EditorCommand(main_, kCmdHexFrame, 2);
  EXPECT_EQ(MapData::GetHexFrame(), 0);
  SendEditorMessage(kEditMapView, WM_EDIT_DRAWKIND, 9, 0);  // not a draw kind: ignored
  EXPECT_EQ(MapData::GetDrawKind(), kDrawPen);
}

TEST_F(DocumentTest, ANewMapOnAnUnderlayStartsEmptyOverThePicture) {
  DibColor colours[256] = {};
  for (int i = 0; i < 256; i++) colours[i] = DibColor{(u8)i, (u8)i, (u8)i, 0};
  DibBitmap picture(nullptr, 40, 30, colours);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++) *picture.GetPixelAddress(x, y) = (u8)(100 + x);
  const std::string bmp = dir_.Path("scan.bmp");
  ASSERT_EQ(SaveBitmapFile(bmp.c_str(), &picture, colours), 1);
  World().fileAnswers = {bmp};
  EditorCommand(main_, kCmdOpenUnderlay, 0);
  EXPECT_EQ(World().fileFilters[0], "下絵ファイル(*.bmp)");
  ASSERT_TRUE(IsEditorDocumentOpen());
  EXPECT_TRUE(IsEditorDocumentUntitled());
  EXPECT_EQ(MapData::GetImageHex(7, 7)->terrain, kTerrainBlocked);
  ASSERT_NE(World().view->underlay32, nullptr);
  ASSERT_NE(World().view->underlay16, nullptr);
  EXPECT_STREQ(GetEditorLoadPath(), dir_.Path("").c_str());
  // A file that is not a picture keeps the old underlay and says so.
  std::vector<u8> junk(100, 1);
  dir_.Write("junk.bmp", junk);
  DibBitmap* before = World().view->underlay32;
  World().boxes.clear();
  EXPECT_EQ(EditViewLoadUnderlay(World().view, nullptr, dir_.Path("junk.bmp").c_str()), 0);
  ASSERT_EQ(World().boxes.size(), 1u);
  EXPECT_EQ(BoxText(0), "下絵BMPの読み込みに失敗しました");
  EXPECT_EQ(World().view->underlay32, before);
}

}  // namespace
}  // namespace edittest
