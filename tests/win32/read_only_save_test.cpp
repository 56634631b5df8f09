// The game's save onto a saved game the person made read-only, under Wine (whose own file move
// would replace it): the common write-error box comes up with its text, as the person sees it,
// and the file keeps every byte and its read-only attribute.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/quit_save.h"
#include "display/error_box.h"
#include "display/game_state.h"
#include "display/menu_state.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "graphics/message_boxes.h"
#include "support/disk_file.h"
#include "tests/win32/dialog_script.h"
#include "tests/win32/win_test_support.h"

namespace {

using dialogscript::Caption;
using dialogscript::Click;
using dialogscript::Play;
using dialogscript::Text;

// The system's box, as the game shows it, counted.
int g_shown = 0;
int SystemBox(WindowRef owner, const char* text, const char* caption, unsigned type) {
  g_shown++;
  return MessageBoxA(static_cast<HWND>(owner), text, caption, type);
}

// The whole file, or "<missing>".
std::string Contents(const std::string& path) {
  const int32_t size = GetDiskFileSize(path.c_str());
  if (size < 0) return "<missing>";
  std::vector<char> bytes((size_t)size + 1);
  uint32_t got = 0;
  ReadWholeFile(path.c_str(), bytes.data(), (uint32_t)bytes.size(), &got);
  return std::string(bytes.data(), got);
}

class ReadOnlySave : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadBundledData(), 1);
    ASSERT_EQ(LoadBundledMap("small.ozm"), 1);
    BeginPersonsActionPhase(3);
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "tav_read_only_save\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
    path_ = folder_ + "mytest.ozg";
    SetErrorBoxOwner(nullptr);  // no frame of another test's
  }
  void TearDown() override {
    SetMessageBoxHooks(nullptr);
    for (const std::string& p : {path_, path_ + ".tmp"}) {
      SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(p.c_str());
    }
    RemoveDirectoryA(folder_.c_str());
    SetGameFileState(kGameFileNone);
    SetGameRunState(0);
    FreeGameData();
  }
  std::string folder_, path_;
};

TEST_F(ReadOnlySave, TheSaveCommandShowsTheWriteErrorAndKeepsTheFile) {
  // The game was saved once; the person then made the file read-only and played on.
  ASSERT_EQ(SaveGameFile(path_.c_str()), 1);
  ASSERT_EQ(SetGameFilePath(path_.c_str()), 1);
  SetGameFileState(kGameFileSaved);
  const std::string previous = Contents(path_);
  ASSERT_EQ(previous.size(), (size_t)kGameImageSize);
  ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY));
  GetGameHeader()->turn = 4;

  static const MessageBoxHooks kSystemBoxes = {SystemBox};
  SetMessageBoxHooks(&kSystemBoxes);
  g_shown = 0;
  std::string caption, text;
  const int saved = Play({[](HWND) {},  // the box is up; one tick for it to paint
                          [](HWND box) { SaveWindowShot(box, ShotPath("read_only_save.bmp")); },
                          [&](HWND box) {
                            caption = Caption(box);
                            text = Text(box, 0xFFFF);
                            Click(box, IDOK);
                          }},
                         [] { return SaveCheck(nullptr, kCmdSaveGame); });
  EXPECT_EQ(saved, 0) << "the save reported success";
  EXPECT_EQ(g_shown, 1) << "one box, the write error";
  EXPECT_EQ(text, "ファイルに書き込みできません。");
  EXPECT_EQ(caption, " ");
  EXPECT_TRUE(Contents(path_) == previous) << "the read-only file was replaced";
  const DWORD attributes = GetFileAttributesA(path_.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u) << "the file is no longer read-only";
  EXPECT_EQ(Contents(path_ + ".tmp"), "<missing>");
  EXPECT_STREQ(GetGameFilePath(0), path_.c_str());
}

}  // namespace
