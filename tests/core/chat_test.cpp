// chat_test.cpp -- chat lines between machines: during the setup every line goes to the
// conditions dialog, during play a line for this machine's nation opens the chat window, a line
// for others is not shown, a long line takes two items, and the colour is the checked sender's.
#include "network/chat.h"

#include <gtest/gtest.h>

#include <string>

#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "network/net_conditions.h"
#include "tests/core/net_setup_fixture.h"

namespace {

struct SplitCase {
  const char* name;
  int slot;
  const char* text;
  int width;
  int items;
  const char* first;
  const char* second;
};

TEST(ChatLines, ALineIsCutOnceAtACharacterAndBothItemsBeginWithTheCheckedSlot) {
  const SplitCase cases[] = {
      {"fits", 1, "1P2>やあ", 480, 1, "1P2>やあ", ""},
      // 12-pixel full-width characters: 48 pixels hold four.
      {"two items", 2, "2あいうえおか", 48, 2, "2あいうえ", "2おか"},
      {"half-width", 0, "0abcdefghij", 30, 2, "0abcde", "0fghij"},
      // The text's own digit is the sender's writing: the checked slot replaces it.
      {"a claimed slot", 3, "0HOST>偽物", 480, 1, "3HOST>偽物", ""},
      {"no digit", 1, "こんにちは", 480, 1, "1こんにちは", ""},
      {"empty", 1, "", 480, 1, "1", ""},
  };
  for (const SplitCase& c : cases) {
    char first[kChatItemSize], second[kChatItemSize];
    EXPECT_EQ(SplitChatLine(c.slot, c.text, c.width, first, second), c.items) << c.name;
    EXPECT_EQ(std::string(first), c.first) << c.name;
    if (c.items == 2) {
      EXPECT_EQ(std::string(second), c.second) << c.name;
    }
  }
}

class Chat : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    game.reset(new SetupGame);
    game->Start(1);
    ASSERT_EQ(game->ChooseAndSendMap({"small.ozm"}), 1);
    game->OpenConditions();
  }
  void TearDown() override {
    game.reset();
    FreeGameData();
  }
  // Sets the game up to its start: BLUE the host's, RED the guest's.
  void Play() {
    ASSERT_EQ(game->ChooseAndPress(game->Host(), 1), 1);
    ASSERT_EQ(game->ChooseAndPress(game->Guest(1), 2), 1);
    ASSERT_EQ(game->FinalPress(), 1);
    for (auto& m : game->machines) {
      game->Enter(m.get());
      CloseNetConditions(GetNetConditionsData());  // the dialogs have ended
    }
  }
  int Send(SetupMachine* from, int recipients, const char* text) {
    game->Enter(from);
    const int result = SendChatFromDialog(recipients, text);
    game->Drain();
    return result;
  }
  std::unique_ptr<SetupGame> game;
};

TEST_F(Chat, DuringTheSetupEveryLineGoesToTheConditionsDialogWhateverItsRecipients) {
  ASSERT_EQ(Send(game->Host(), 0x4, "よろしく"), kDpOk);  // for GREEN only
  for (auto& m : game->machines) {
    ASSERT_EQ(m->targetLines.size(), 1u);
    EXPECT_EQ(m->targetLines[0].first, 0);
    EXPECT_EQ(m->targetLines[0].second, "0HOST>よろしく");
    EXPECT_EQ(m->chatOpened, 0);
  }
}

TEST_F(Chat, DuringPlayALineForThisNationOpensTheChatWindowInTheSendersColour) {
  Play();
  SetupMachine* guest = game->Guest(1);
  ASSERT_EQ(Send(game->Host(), 0xF, "こんにちは"), kDpOk);
  EXPECT_EQ(guest->chatOpened, 1);
  ASSERT_EQ(guest->chatLines.size(), 1u);
  EXPECT_EQ(guest->chatLines[0].second, "0HOST>こんにちは");
  game->Enter(guest);
  EXPECT_EQ(GetSlotChatColor(guest->chatLines[0].first), 0x800000u);  // BLUE's
  EXPECT_EQ(GetSlotChatColor(1), 0x000080u);                          // RED's
  EXPECT_EQ(GetSlotChatColor(2), 0u);                                 // nobody
  // The sender sees its own line: its own box is ticked though disabled.
  EXPECT_EQ(game->Host()->chatLines.size(), 1u);
  game->Enter(game->Host());
  EXPECT_EQ(IsChatRecipientEnabled(1), 0);  // its own nation
  EXPECT_EQ(IsChatRecipientEnabled(2), 1);
  EXPECT_EQ(IsChatRecipientEnabled(3), 0);  // takes no part
}

TEST_F(Chat, ALineOnlyForNationsPlayedElsewhereIsNotShownAndOpensNothing) {
  Play();
  ASSERT_EQ(Send(game->Host(), 0x1, "BLUE だけ"), kDpOk);  // for BLUE: the host's own nation
  EXPECT_EQ(game->Guest(1)->chatOpened, 0);
  EXPECT_TRUE(game->Guest(1)->chatLines.empty());
  ASSERT_EQ(game->Host()->chatLines.size(), 1u);
}

TEST_F(Chat, ALongLineTakesTwoItemsInTheSendersColour) {
  Play();
  game->Guest(1)->listWidth = 120;  // ten full-width characters
  ASSERT_EQ(Send(game->Host(), 0x2, "ながいながいながいながいはなし"), kDpOk);
  const auto& lines = game->Guest(1)->chatLines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, 0);
  EXPECT_EQ(lines[1].first, 0);
  EXPECT_EQ(lines[1].second.substr(0, 1), "0");
  EXPECT_EQ(lines[0].second.size() + lines[1].second.size(), std::string("0HOST>ながいながいながいながいはなし").size() + 1);
}

}  // namespace
