// chat.h -- chat between the machines of a network game: short lines addressed to nations.
//
// Design notes:
//  1. A line travels as OVCMSG_CHATDATA: recipient nation bits, the sender's slot and the text
//     "%d%s>%s" (slot, player name, typed text). During the setup every line goes to the
//     conditions dialog (the chat target), whatever its recipients; during play to the chat
//     window (slot 12), which opens by itself when a line for this machine's nation arrives.
//  2. The colour of a line is the nation of the sender's slot as the message header names it,
//     which the receiving session has checked against the player that sent it. The digit at the
//     head of the text is the sender's own writing: it is replaced by the checked slot, never
//     read for the colour.
//  3. A line too wide for the list is split once at a character boundary; both items begin with
//     the sender's slot digit, so both take the sender's colour.
//  4. The windows are the platform's (ChatUi); unfilled, lines go nowhere.
#pragma once

#include <cstdint>

#include "graphics/message_boxes.h"  // WindowRef

enum {
  kChatTemplate = 148,
  kChatList = 3062,
  kChatBlueBox = 3064,  // 3064-3067: Blue, Red, Green, Yellow
  kChatEdit = 3068,
  kChatSend = 3069,
  kChatGroup = 3559,
  kChatTypedLimit = 60,   // characters typed into the edit
  kChatLineLimit = 84,    // bytes of a line's text
  kChatFullWidth = 12,    // the pixels of a full-width character of the list's font
  kChatItemSize = 96,
};

// The platform's windows of the chat.
struct ChatUi {
  WindowRef (*chatWindow)();                                     // the open chat window, or null
  WindowRef (*openChatWindow)();                                 // opens it (slot 12); the window
  int (*listWidth)(WindowRef window);                            // client width of list 3062
  void (*addLine)(WindowRef window, int slot, const char* text);  // an item, then the last selected
};
void SetChatUi(const ChatUi* ui);

// The window that receives the lines instead of the chat window (the conditions dialog while it
// is open), or null.
void SetChatTarget(WindowRef window);
WindowRef GetChatTarget();

// Event 12: see the notes. 0.
int OnChatData(int value, intptr_t payload);
// The items of one received line for a list `width` pixels wide: the text's own leading slot
// digit replaced by `slot`; two items when it does not fit (the second one begins with the digit
// too). Returns the number of items (1 or 2).
int SplitChatLine(int slot, const char* text, int width, char first[kChatItemSize], char second[kChatItemSize]);

// The colour (0x00BBGGRR) of the lines of `slot`: by the nation the slot chose, index 0
// 0x800000, 1 0x000080, 2 0x008000, 3 0x008080; black without one.
uint32_t GetSlotChatColor(int slot);
// The recipient box of nation 1-4 enabled in mode 0: the nation takes part and is not this
// machine's own.
int IsChatRecipientEnabled(int nation);
// Sends a typed line (at most 60 characters) to the ticked nations (bit n - 1 for nation n),
// with the player's name. The session's result (kEFail without a session).
int SendChatFromDialog(int recipients, const char* typed);
