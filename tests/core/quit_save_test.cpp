// SaveCheck and ShowQuitConfirm with a scripted dialog runner: which question is asked, where
// the game is saved, and what a cancel or a failed save leaves.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "dialogs/dialog_runner.h"
#include "dialogs/file_pickers.h"
#include "dialogs/quit_save.h"
#include "display/game_state.h"
#include "display/menu_state.h"
#include "game/display_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/message_boxes.h"
#include "network/play_mode.h"
#include "support/disk_file.h"
#include "tests/core/new_game_fixture.h"
#include "tests/core/test_support.h"

namespace {

// Plays the ways of saving and leaving a game with every dialog answered from a script. The
// fixture builds a sample game and replaces the dialog runner and the tool-window hook, so a test
// can read afterwards which dialogs were asked for and in what order. SaveCheck works from the
// game's file state and a command, may ask for confirmation and a file name, and returns 1 when
// its caller may go on. ShowQuitConfirm only chooses and asks the question. This log is global
// because the hook is a plain function without access to the fixture.
std::vector<std::string> g_toolWindows;
int EnableTools(int enable, int) {
  g_toolWindows.push_back(enable ? "on" : "off");
  return 1;
}

// File state, file path, game kind, the local flag and the hooks are global, so TearDown resets
// them for the next test.
class QuitSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ClearRecordedMessageBoxes();
    SetHeadlessMessageBoxAnswer(0);
    FillSampleMapTables();
    GetGameHeader()->nationInCharge = 1;  // BLUE, a person here
    SetLocalGame(1);
    SetGameKind(kGameKindSavedGame);
    SetLastFilePath(nullptr);
    g_toolWindows.clear();
    // The whole hook table is copied before one entry is replaced, so TearDown can put all of it
    // back.
    savedDisplay = *GetDisplayHooks();
    GetDisplayHooks()->enableToolWindows = EnableTools;
    // The runner is given the address of the fixture's script, so it is uninstalled in TearDown
    // while the script still exists.
    InstallScriptedRunner(&script);
  }
  void TearDown() override {
    UninstallScriptedRunner();
    SetDisplayHooks(&savedDisplay);
    SetGameFileState(kGameFileNone);
    SetGameFilePath("");
    SetGameKind(0);
    SetLocalGame(1);
    FreeGameData();
  }
  bool Saved(const std::string& name) { return GetDiskFileSize(folder.Path(name).c_str()) == kGameImageSize; }

  TempFolder folder;
  ScriptedRunner script;
  DisplayHooks savedDisplay;
};

// Every road through SaveCheck for a game of a file state, a command, the confirmation's answer
// and the Save dialog's answer.
TEST_F(QuitSaveTest, TheRoadsThroughSaveCheck) {
  // One row is one path through SaveCheck. Closing a new game with the answer "save" goes on to
  // the Save dialog: a chosen name gives 1 and a file, a cancelled dialog gives 0 and none.
  // Discarding gives 1 without a file, so a result of 1 does not mean that something was saved.
  struct Case {
    const char* what;
    int state;
    int command;
    int confirm;          // -1: no confirmation expected
    const char* dialog;   // null: no Save dialog expected; "": cancelled
    int result;
    const char* written;  // the file saved, or null
  } cases[] = {
      {"Save of a game never saved opens the Save dialog", kGameFileNewGame, kCmdSaveGame, -1, "new.ozg", 1, "new.ozg"},
      {"Save As of a game never saved", kGameFileNewGame, kCmdSaveGameAs, -1, "new.ozg", 1, "new.ozg"},
      {"closing a new game: save", kGameFileNewGame, kCmdCloseGame, kQuitAnswerSave, "new.ozg", 1, "new.ozg"},
      {"closing a new game: don't save", kGameFileNewGame, kCmdCloseGame, kQuitAnswerDiscard, nullptr, 1, nullptr},
      {"closing a new game: cancel", kGameFileNewGame, kCmdCloseGame, kQuitAnswerCancel, nullptr, 0, nullptr},
      {"closing a new game: Save dialog cancelled", kGameFileNewGame, kCmdCloseGame, kQuitAnswerSave, "", 0, nullptr},
      {"quitting counts as closing", kGameFileNewGame, kCmdQuit, kQuitAnswerDiscard, nullptr, 1, nullptr},
      {"Save of a saved game writes its own file", kGameFileSaved, kCmdSaveGame, -1, nullptr, 1, "old.ozg"},
      {"Save As of a saved game", kGameFileSaved, kCmdSaveGameAs, -1, "other.ozg", 1, "other.ozg"},
      {"Save As cancelled", kGameFileSaved, kCmdSaveGameAs, -1, "", 0, nullptr},
      {"closing a saved game: save", kGameFileSaved, kCmdCloseGame, kQuitAnswerSave, nullptr, 1, "old.ozg"},
      {"closing a saved game: don't save", kGameFileSaved, kCmdCloseGame, kQuitAnswerDiscard, nullptr, 1, nullptr},
      {"another command counts as closing", kGameFileSaved, 2013, kQuitAnswerCancel, nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each row, so a file saved by an earlier one is not counted.
    TempFolder each;
    const std::string old = each.Path("old.ozg");
    SetGameFileState(c.state);
    SetGameFilePath(c.state == kGameFileSaved ? old.c_str() : "");
    // A new script drops the answers and logs of the row before.
    script = ScriptedRunner();
    InstallScriptedRunner(&script);
    if (c.confirm >= 0) script.confirms = {c.confirm};
    // An empty pick plays a cancelled dialog; with a null entry no answer is supplied, since no
    // dialog should open.
    if (c.dialog) script.picks = {*c.dialog ? each.Path(c.dialog) : ""};
    EXPECT_EQ(SaveCheck(nullptr, c.command), c.result);
    EXPECT_EQ(script.log.front(), "cancel-order") << "a half-given order is undone first";
    EXPECT_EQ(script.confirmKinds.size(), c.confirm >= 0 ? 1u : 0u);
    EXPECT_EQ(script.requests.size(), c.dialog ? 1u : 0u);
    for (const char* name : {"old.ozg", "new.ozg", "other.ozg"}) {
      // A file counts as saved only at the full size of a game image. The two other names must not
      // have been written either.
      bool expected = c.written && std::string(c.written) == name;
      EXPECT_EQ(GetDiskFileSize(each.Path(name).c_str()) == kGameImageSize, expected) << name;
    }
    // The game's file is the one it was saved to; otherwise it is unchanged.
    std::string path = c.written ? each.Path(c.written) : (c.state == kGameFileSaved ? old : "");
    EXPECT_EQ(std::string(GetGameFilePath(0)), path);
  }
}

TEST_F(QuitSaveTest, TheSaveDialogAsksForAGameFileWithItsExtension) {
  SetGameFileState(kGameFileNewGame);
  // The folder is given with its trailing slash, and the dialog must receive it in the same form.
  ASSERT_EQ(SetFolderPath(kFolderGameFile, (folder.Root() + "/").c_str()), 1);
  script.picks = {folder.Path("x.ozg")};
  ASSERT_EQ(SaveCheck(nullptr, kCmdSaveGameAs), 1);
  ASSERT_EQ(script.requests.size(), 1u);
  EXPECT_EQ(script.requests[0].save, 1);
  // The extension comes without its dot; the filter pairs a label with a pattern, separated by
  // bars.
  EXPECT_EQ(script.requestExtensions[0], "ozg");
  EXPECT_EQ(script.requestFilters[0], "マップファイル(*.ozg)|*.ozg|");
  EXPECT_EQ(script.requestFolders[0], folder.Root() + "/");
  EXPECT_EQ(script.requests[0].templateId, kPreviewTemplate);
  EXPECT_EQ(GetPreviewSavedGameFlag(), 1);
  // The folder setting is global and would otherwise still name this test's temporary folder.
  SetFolderPath(kFolderGameFile, "");
}

// Save of a saved game goes to its full path, wherever the working folder is.
TEST_F(QuitSaveTest, SaveWritesTheFullPathNotTheWorkingFolder) {
  TempFolder elsewhere;
  char working[1024];
  ASSERT_NE(getcwd(working, sizeof working), nullptr);
  ASSERT_EQ(chdir(elsewhere.Root().c_str()), 0);
  const std::string path = folder.Path("campaign.ozg");
  SetGameFileState(kGameFileSaved);
  SetGameFilePath(path.c_str());
  EXPECT_EQ(SaveCheck(nullptr, kCmdSaveGame), 1);
  // The working folder belongs to the whole process, so it is put back before the files are
  // checked.
  EXPECT_EQ(chdir(working), 0);
  EXPECT_EQ(GetDiskFileSize(path.c_str()), kGameImageSize);
  // -1 means no such file: the name was not resolved against the working folder.
  EXPECT_EQ(GetDiskFileSize(elsewhere.Path("campaign.ozg").c_str()), -1);
}

TEST_F(QuitSaveTest, AFailedSaveAsKeepsTheGamesFile) {
  const std::string old = folder.Path("old.ozg");
  SetGameFileState(kGameFileSaved);
  SetGameFilePath(old.c_str());
  // The dialog succeeds but its folder does not exist, so it is the write that fails. The game's
  // path may change only after a good save; otherwise the next plain Save would go to a file that
  // was never written.
  script.picks = {folder.Path("missing-folder/new.ozg")};
  EXPECT_EQ(SaveCheck(nullptr, kCmdSaveGameAs), 0);
  EXPECT_STREQ(GetGameFilePath(0), old.c_str());
  EXPECT_FALSE(GetRecordedMessageBoxes().empty()) << "the save showed its error";
}

TEST_F(QuitSaveTest, WhichQuestionShowQuitConfirmAsks) {
  // A person's nation in a local game: the save confirmation, tool windows off around it.
  script.confirms = {kQuitAnswerSave};
  EXPECT_EQ(ShowQuitConfirm(nullptr), kQuitAnswerSave);
  EXPECT_EQ(script.confirmKinds, std::vector<int>({kConfirmSaveDialog}));
  // The tools are switched off before the question and on again after it.
  EXPECT_EQ(g_toolWindows, std::vector<std::string>({"off", "on"}));

  // The computer's turn: only Yes/No, and no save offered.
  GetGameHeader()->nationInCharge = 2;
  SetHeadlessMessageBoxAnswer(kIdNo);
  // No is reported as cancel and Yes as discard, so the caller handles the same answers as from
  // the save confirmation.
  EXPECT_EQ(ShowQuitConfirm(nullptr), kQuitAnswerCancel);
  SetHeadlessMessageBoxAnswer(kIdYes);
  EXPECT_EQ(ShowQuitConfirm(nullptr), kQuitAnswerDiscard);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 2u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "保存せずにゲームを終了しますか？");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "Orvanta");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].type, (unsigned)kMbYesNo);
  // Still the one from the first part: the computer's turn used message boxes, not a confirmation
  // dialog.
  EXPECT_EQ(script.confirmKinds.size(), 1u);

  // A network game: the end confirmation; its はい lets the caller go on without saving.
  SetLocalGame(0);
  script.confirms = {kQuitAnswerDiscard, kQuitAnswerCancel};
  // Nation 2 is still in charge, so a network game is recognised before whose turn it is.
  EXPECT_EQ(ShowQuitConfirm(nullptr), kQuitAnswerDiscard);
  EXPECT_EQ(ShowQuitConfirm(nullptr), kQuitAnswerCancel);
  EXPECT_EQ(script.confirmKinds.back(), kConfirmEndDialog);
}

TEST_F(QuitSaveTest, TheConfirmationNamesTheGame) {
  SetGameFileState(kGameFileNewGame);
  EXPECT_STREQ(GetSaveConfirmFileText(), "新規ゲーム");
  SetGameFileState(kGameFileSaved);
  SetGameFilePath(folder.Path("戦役１.ozg").c_str());
  // Only the file name is shown, without its folder; a new game has a fixed text instead.
  EXPECT_STREQ(GetSaveConfirmFileText(), "戦役１.ozg");
}

}  // namespace
