// chat.cpp -- where a received chat line goes, how it is cut for the list, its colour, and the
// sending of a typed line.
#include "network/chat.h"

#include <cstdio>
#include <cstring>

#include "display/map_render.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "network/game_session.h"
#include "network/net_setup.h"
#include "support/sjis_text.h"

namespace {
// Routes received chat lines to a list and passes typed ones to the game session. OnChatData finds
// the target window, has SplitChatLine cut the text to the list's width, and adds one or two items
// through the callbacks held here. Without a preset target, the line must be addressed to a local
// human nation. SendChatFromDialog handles the other direction.
ChatUi g_chat = {};
}  // namespace

// The struct is copied. Null clears the callbacks, and OnChatData checks each one before calling
// it.
void SetChatUi(const ChatUi* ui) { g_chat = ui ? *ui : ChatUi{}; }

void SetChatTarget(WindowRef window) { GetNetSetupState()->chatTarget = window; }
WindowRef GetChatTarget() { return GetNetSetupState()->chatTarget; }

// Each piece starts with the slot's digit, 0 for a slot outside 0 to 9. For slot 2, "0hello" gives
// "2hello" in one piece; a cut of 3 gives "2hel" and "2lo".
int SplitChatLine(int slot, const char* text, int width, char first[kChatItemSize], char second[kChatItemSize]) {
  const char digit = (char)('0' + (slot >= 0 && slot <= 9 ? slot : 0));
  const char* rest = text ? text : "";
  if (rest[0] >= '0' && rest[0] <= '9') ++rest;  // the sender's own digit: replaced (notes 2)
  char body[kChatItemSize - 1];  // the digit and a zero fit beside it
  SjisCopy(body, sizeof body, rest);
  const int cut = width > 0 ? FindSjisLineBreak(body, width, kChatFullWidth) : 0;
  if (cut <= 0) {
    first[0] = digit;
    SjisCopy(first + 1, kChatItemSize - 1, body);
    second[0] = 0;
    return 1;
  }
  first[0] = second[0] = digit;
  memcpy(first + 1, body, (size_t)cut);
  first[1 + cut] = 0;
  SjisCopy(second + 1, kChatItemSize - 1, body + cut);
  return 2;
}

int OnChatData(int, intptr_t payload) {
  const NetChatMessage* chat = reinterpret_cast<const NetChatMessage*>(payload);
  if (!chat) return 0;
  const int slot = chat->senderSlot;
  WindowRef target = GetChatTarget();
  if (!target) {
    int forUs = 0;
    // Bit nation - 1 marks a recipient, so nation 3 is tested with the value 4.
    for (int nation = 1; nation <= kNationCount && !forUs; ++nation)
      forUs = (chat->recipients & (1 << (nation - 1))) && IsNationLocalHuman(nation);
    if (!forUs) return 0;
    target = g_chat.chatWindow ? g_chat.chatWindow() : nullptr;
    // Reached only for a line addressed to someone here, so other nations' chat opens no window.
    if (!target && g_chat.openChatWindow) target = g_chat.openChatWindow();
    if (!target) return 0;
  }
  if (!g_chat.addLine) return 0;
  char first[kChatItemSize], second[kChatItemSize];
  // Without a width callback this is 0, which leaves the line in one piece.
  const int width = g_chat.listWidth ? g_chat.listWidth(target) : 0;
  if (SplitChatLine(slot, chat->text, width, first, second) == 2) {
    g_chat.addLine(target, slot, first);
    g_chat.addLine(target, slot, second);
  } else {
    g_chat.addLine(target, slot, first);
  }
  return 0;
}

uint32_t GetSlotChatColor(int slot) {
  switch (GetSlotCountryIndex(slot)) {
    case 0: return 0x800000;
    case 1: return 0x000080;
    case 2: return 0x008000;
    case 3: return 0x008080;
    default: return 0x000000;
  }
}

int IsChatRecipientEnabled(int nation) {
  if (nation < 1 || nation > kNationCount) return 0;
  const int controller = GetNationTable()[nation - 1].controller;
  if (controller == kControllerNone0 || controller == kControllerNone1) return 0;
  // Country indexes count from 0 and nations from 1. A player's own nation is not offered as a
  // recipient.
  return GetSlotCountryIndex(GetOwnNetSlot()) != nation - 1;
}

int SendChatFromDialog(int recipients, const char* typed) {
  GameSession* session = GetGameSession();
  if (!session) return kEFail;
  char text[kChatTypedLimit + 1];
  SjisCopy(text, sizeof text, typed ? typed : "");
  // Only the bits of nations 1 to 4 are passed on: 0x13 becomes 0x03.
  return session->SendChat(recipients & 0x0F, text, 1);
}
