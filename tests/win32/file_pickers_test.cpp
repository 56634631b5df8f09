// The preview panel of the game's Open dialog under Wine: the page buttons show their pictures,
// a selected map is previewed, a file that is no map or that the loader refuses empties the
// panel, and the site counts stay inside their cells. Screenshots: pickers-*.bmp in the working folder.
#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/dialog_runner.h"
#include "dialogs/file_pickers.h"
#include "dialogs/file_pickers_win32.h"
#include "game/map_data.h"
#include "game/map_preview.h"
#include "tests/win32/dialog_script.h"
#include "tests/win32/picker_panel.h"
#include "tests/win32/win_test_support.h"

namespace {

using dialogscript::Play;
using dialogscript::WaitUntil;
using pickerpanel::CityCellPainted;
using pickerpanel::FindPanel;
using pickerpanel::InkInColumn;
using pickerpanel::SelectFile;

// The header of the map in memory (just saved) over a body of garbage: random terrain, sites and
// labels that point nowhere, a title and comments of random bytes.
bool WriteGarbledMap(const std::string& path) {
  std::string bytes(reinterpret_cast<const char*>(MapData::GetImage()), 16);
  uint32_t seed = 11;
  while (bytes.size() < (size_t)kMapImageSize) bytes += (char)((seed = seed * 1103515245u + 12345u) >> 16);
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return fclose(out) == 0 && written;
}

class GamePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadBundledData(), 1);
    // The Open dialog moves the working folder while it browses: the screenshots keep theirs.
    if (!getenv("TAV_SHOT_DIR")) _putenv(("TAV_SHOT_DIR=" + CurrentFolder()).c_str());
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "tav_game_preview\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
    // A map whose BLUE holds 150 cities: three digits in one cell of the site table.
    ASSERT_EQ(MapData::InitImage(), 1);
    MapData::NewMap(kTerrainPlain);
    MapData::SetName("百五十の町");
    MapData::SetComment(0, "一行目\n二行目");
    MapData::SelectNation(1);
    MapData::SetNationController(2);
    for (int i = 0; i < 150; i++) MapData::AddSite(i % 48, i / 48, 1, kSiteCity);
    ASSERT_EQ(MapData::SaveMapFile(nullptr, (folder_ + "towns.ozm").c_str()), 1);
    FILE* junk = fopen((folder_ + "junk.ozm").c_str(), "wb");
    ASSERT_NE(junk, nullptr);
    fputs("no map", junk);
    fclose(junk);
    ASSERT_TRUE(WriteGarbledMap(folder_ + "garbled.ozm"));
    SetPreviewSavedGameFlag(0);
  }
  void TearDown() override {
    MapData::FreeImage();
    DeleteFileA((folder_ + "towns.ozm").c_str());
    DeleteFileA((folder_ + "junk.ozm").c_str());
    DeleteFileA((folder_ + "garbled.ozm").c_str());
    RemoveDirectoryA(folder_.c_str());
  }
  int RunOpenDialog() {
    char filter[kFileFilterSize];
    BuildFileFilter("マップファイル", "*.ozm", filter, sizeof filter);
    FileDialogRequest request = {};
    request.filter = filter;
    request.initialFolder = folder_.c_str();
    request.defaultExtension = "ozm";
    request.hook = reinterpret_cast<void*>(MapPreviewHookProc);
    request.templateId = kPreviewTemplate;
    char path[MAX_PATH];
    return RunCommonFileDialog(nullptr, &request, path, sizeof path);
  }
  std::string folder_;
};

TEST_F(GamePreviewTest, ThePanelShowsItsPicturesTheMapAndNothingForAFileThatIsNoMap) {
  int pageImages = 0, bitmapStyle = 0, inkRight = -1, inkLeft = -1, mapLines = -1, junkLines = -1, garbledLines = -1;
  std::string name, junkName, shownAgain, garbledName;
  int counted = 0;
  const int result = Play(
      {[&](HWND dialog) {
         HWND panel = FindPanel(dialog);
         ASSERT_NE(panel, nullptr);
         for (int k = 0; k < 5; k++) {
           HWND radio = GetDlgItem(panel, kPanelCommentPage0 + k);
           pageImages += SendMessageA(radio, BM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
           bitmapStyle += (GetWindowLongPtrA(radio, GWL_STYLE) & BS_BITMAP) != 0;
         }
         SelectFile(dialog, panel, "towns.ozm");
         const MapPreview* preview = GetPanelPreview();
         name = preview ? preview->name : "";
         counted = preview ? GetPreviewSiteCount(preview, 1, kSiteCity) : 0;
         mapLines = (int)SendDlgItemMessageA(panel, kPanelCommentList, LB_GETCOUNT, 0, 0);
       },
       WaitUntil(CityCellPainted),
       [&](HWND dialog) {
         SaveWindowShot(dialog, ShotPath("pickers-game-open.bmp"));
         // BLUE's column is the first: rules at x 392 and 412, the cities' row 113-124.
         HWND panel = FindPanel(dialog);
         inkRight = InkInColumn(panel, 411, 113, 125);
         inkLeft = InkInColumn(panel, 393, 113, 125);
       },
       [&](HWND dialog) {
         HWND panel = FindPanel(dialog);
         SelectFile(dialog, panel, "junk.ozm");
         junkName = GetPanelPreview() ? GetPanelPreview()->name : "?";
         junkLines = (int)SendDlgItemMessageA(panel, kPanelCommentList, LB_GETCOUNT, 0, 0);
         // The map's header over a garbage body, which the loader refuses, after the map again.
         SelectFile(dialog, panel, "towns.ozm");
         shownAgain = GetPanelPreview() ? GetPanelPreview()->name : "";
         SelectFile(dialog, panel, "garbled.ozm");
         garbledName = GetPanelPreview() ? GetPanelPreview()->name : "?";
         garbledLines = (int)SendDlgItemMessageA(panel, kPanelCommentList, LB_GETCOUNT, 0, 0);
       },
       [](HWND dialog) { SaveWindowShot(dialog, ShotPath("pickers-game-open-junk.bmp")); },
       [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }},
      [&] { return RunOpenDialog(); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(pageImages, 5) << "bitmaps 107-111 on the page buttons";
  EXPECT_EQ(bitmapStyle, 5);
  EXPECT_EQ(name, "百五十の町");
  EXPECT_EQ(counted, 150);
  EXPECT_EQ(mapLines, 2);
  EXPECT_EQ(inkRight, 0) << "a digit of 150 touches the right rule of its cell";
  EXPECT_EQ(inkLeft, 0) << "a digit of 150 touches the left rule of its cell";
  EXPECT_EQ(junkName, "") << "the previous map's name stays";
  EXPECT_EQ(junkLines, 0) << "the previous map's comment stays";
  EXPECT_EQ(shownAgain, "百五十の町");
  EXPECT_EQ(garbledName, "") << "a map the loader refuses fills the panel";
  EXPECT_EQ(garbledLines, 0) << "a map the loader refuses fills the comment list";
}

}  // namespace
