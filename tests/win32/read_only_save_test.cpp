// The game's save onto a file the person made read-only, under Wine (whose own file move would
// replace it): a saved game, and a campaign's record, the file a campaign's save replaces first.
// The common write-error box comes up with its text, as the person sees it, and the file keeps
// every byte and its read-only attribute. A failed save onto a file nobody may read keeps it.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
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
    kind_ = GetGameKind();
    SetErrorBoxOwner(nullptr);  // no frame of another test's
  }
  void TearDown() override {
    SetMessageBoxHooks(nullptr);
    for (const char* name : {"mytest.ozg", "held.ozg", "camp.zrc", "camp.zrf"}) {
      std::vector<std::string> paths = {folder_ + name};
      for (int attempt = 0; attempt < kDiskStagingNames; attempt++)
        paths.push_back(DiskStagingName((folder_ + name).c_str(), attempt));
      for (const std::string& p : paths) {
        SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(p.c_str());
      }
    }
    RemoveDirectoryA(folder_.c_str());
    SetGameKind(kind_);
    SetGameFileState(kGameFileNone);
    SetGameRunState(0);
    FreeGameData();
  }
  std::string folder_;
  int kind_ = 0;
};

TEST_F(ReadOnlySave, TheSaveCommandShowsTheWriteErrorAndKeepsTheFile) {
  // No command starts a campaign: its case sets the game's kind as a campaign's start would, and
  // the person's save command does the rest.
  const struct {
    const char* name;
    int kind;
    const char* game;      // the game's file, as the save command has it
    const char* readOnly;  // the file the person made read-only
    const char* question;  // what the save asks first, or "" (the campaign's record: whether to overwrite it)
    const char* shot;
  } cases[] = {
      {"a saved game", kGameKindSavedGame, "mytest.ozg", "mytest.ozg", "", "read_only_save.bmp"},
      {"a campaign's record", kGameKindCampaign, "camp", "camp.zrc", "そのファイル名は存在しています。上書きしますか。",
       "read_only_save_record.bmp"},
  };
  static const MessageBoxHooks kSystemBoxes = {SystemBox};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string game = folder_ + c.game, path = folder_ + c.readOnly;
    // The game was saved once; the person then made the file read-only and played on.
    SetGameKind(c.kind);
    SetMessageBoxHooks(nullptr);  // recorded, never left up without a script
    ASSERT_EQ(SaveGameOrCampaign(game.c_str()), 1);
    ASSERT_EQ(SetGameFilePath(game.c_str()), 1);
    SetGameFileState(kGameFileSaved);
    // Every save writes a campaign's record as the same zeros: one byte of the old file is
    // changed, so that a replacement shows in the bytes for either file.
    std::string previous = Contents(path);
    ASSERT_EQ(previous.size(), (size_t)(c.kind == kGameKindCampaign ? kCampaignRecordSize : kGameImageSize));
    previous.back() ^= 0x5A;
    ASSERT_EQ(WriteFileReplacing(path.c_str(), previous.data(), (uint32_t)previous.size()), 1);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    GetGameHeader()->turn = 4;

    SetMessageBoxHooks(&kSystemBoxes);
    g_shown = 0;
    std::string question, caption, text;
    std::deque<dialogscript::Step> steps = {
        [](HWND) {},  // the box is up; one tick for it to paint
        [&](HWND box) { SaveWindowShot(box, ShotPath(c.shot)); },
        [&](HWND box) {
          caption = Caption(box);
          text = Text(box, 0xFFFF);
          Click(box, IDOK);
        }};
    const int asks = c.question[0] ? 1 : 0;
    if (asks)
      steps.push_front([&](HWND box) {
        question = Text(box, 0xFFFF);
        Click(box, IDOK);  // overwrite
      });
    const int saved = Play(steps, [] { return SaveCheck(nullptr, kCmdSaveGame); });
    EXPECT_EQ(saved, 0) << "the save reported success";
    EXPECT_EQ(g_shown, 1 + asks) << "the write error, after the question if one is asked";
    EXPECT_EQ(question, c.question);
    EXPECT_EQ(text, "ファイルに書き込みできません。");
    EXPECT_EQ(caption, " ");
    EXPECT_TRUE(Contents(path) == previous) << "the read-only file was replaced";
    const DWORD attributes = GetFileAttributesA(path.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u) << "the file is no longer read-only";
    for (int attempt = 0; attempt < kDiskStagingNames; attempt++)
      EXPECT_EQ(GetFileAttributesA(DiskStagingName(path.c_str(), attempt).c_str()), INVALID_FILE_ATTRIBUTES)
          << "a staging file is left";
    EXPECT_STREQ(GetGameFilePath(0), game.c_str());
  }
}

// A saved game that another program holds open, letting nobody read it (but letting it be
// deleted), cannot be saved over: the save fails and the file is still there with every byte
// once the other program lets it go. Only a file the save made itself is deleted.
TEST_F(ReadOnlySave, AFailedSaveKeepsAFileNobodyMayRead) {
  const std::string path = folder_ + "held.ozg";
  SetMessageBoxHooks(nullptr);  // recorded
  ASSERT_EQ(SaveGameFile(path.c_str()), 1);
  const std::string previous = Contents(path);
  ASSERT_EQ(previous.size(), (size_t)kGameImageSize);
  HANDLE held = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  GetGameHeader()->turn = 4;
  EXPECT_EQ(SaveGameFile(path.c_str()), 0);
  CloseHandle(held);
  EXPECT_TRUE(Contents(path) == previous) << "the saved game was deleted or changed";
  for (int attempt = 0; attempt < kDiskStagingNames; attempt++)
    EXPECT_EQ(GetFileAttributesA(DiskStagingName(path.c_str(), attempt).c_str()), INVALID_FILE_ATTRIBUTES)
        << "a staging file is left";
}

}  // namespace
