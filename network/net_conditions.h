// net_conditions.h -- the network form of the conditions dialog (template 106): each player
// chooses a nation in turn, the host sets the rest, and play starts on every machine with the
// same tables.
//
// Design notes:
//  1. The exchange: the host's first press sends its own choice and the options
//     (OVCMSG_GAMESETTING_GAME, the turn passed to the next connected slot); each guest on its
//     turn sends its choice (OVCMSG_GAMESETTING_DONE), which the host stores and sends on with
//     the next turn; when every guest has chosen (turn 0xFFFF) the host opens the remaining rows
//     ("ｺﾝﾋﾟｭｰﾀ" / "不参戦") and its final press sends the whole block with the start time
//     (OVCMSG_GAMESETTING_NEXT). Every machine applies each player's choice to its tables as it
//     arrives, and the final block to every nation.
//  2. The dialog shows NetSetupState::view; the rows' record is the dialog's
//     ConditionDialogData, shared with the local conditions dialog's helpers. A row whose list
//     was shortened for the host has the list offset 1 (NetSetupState::rowReset).
//  3. Same tables everywhere: what the exchange carries of a nation is its controller, anthem,
//     alliances, think level, production type, its name and the weapon lists, and, for a
//     player's nation, its name and budget. So the name and budget of a row are set only on the
//     machine whose person holds the row's nation: other rows keep the map's (or the player's)
//     name and budget, and their name and budget fields are disabled.
//  4. The host's production types are the game's: once every guest has the map the host sends
//     its 16 types (OVCMSG_PRODUCTION_TYPES), and each guest offers and applies them in place of
//     its own "product.zrp" until it is back in a local game (its own are kept and restored; the
//     file is not touched). So every machine offers the same types in the same positions, and a
//     guest whose file differs chooses, shows and checks the host's types like everyone else.
//     The production type a player's choice carries is its position among the offered types
//     (the named types); with production types in use the nation's weapon lists come from the
//     chosen type and travel with the choice.
#pragma once

#include <cstdint>

#include "dialogs/game_conditions.h"
#include "graphics/message_boxes.h"  // WindowRef
#include "network/net_messages.h"

class GameSession;

// Texts of the exchange.
extern const char kTextChooseNation[];   // "%sさん参加国を選択してください"
extern const char kTextChoosing[];       // "%sさんが参加国を設定中です"
extern const char kTextAllChosen[];      // "全員の設定が終了しました"
extern const char kTextStartBattle[];    // "戦闘開始"
extern const char kTextToBattlefield[];  // "戦場へ"

// ---- the dialog's life ----
// Opening: the record allocated and loaded from the tables (mode 0), the current setup dialog
// and the chat target; the view as the role starts it (the host chooses first; a guest's
// options, rows and start button locked). Returns the record, or null when it cannot be prepared (its reason shown; the dialog ends).
ConditionDialogData* OpenNetConditions(WindowRef dialog);
// After the dialog shows the record: a settings block that arrived before it opened is applied.
void ApplyPendingSettingsBlock();
// Closing: the record freed, the row-reset marks cleared, no longer the setup dialog nor the
// chat target.
void CloseNetConditions(ConditionDialogData* data);
// The rows of the record from the tables again (RefreshNetConditions): a row reset for the host
// keeps its shortened list ("ｺﾝﾋﾟｭｰﾀ" 0, "不参戦" 1). 0 when a row cannot be loaded.
int ReloadNetConditionRows(WindowRef owner);
// The record while the dialog is open, else null.
ConditionDialogData* GetNetConditionsData();
// The list offsets of the rows (the row-reset marks), for the shared check and store.
const u8* GetNetConditionListOffsets();

// ---- the person's commands ----
// A controller list took `selection`: choosing the player (0) while no row is reset makes every
// other enabled row that also shows the player show "ｺﾝﾋﾟｭｰﾀ" (a player holds one nation).
void ChangeNetConditionController(int row, int selection);
// "戦闘開始" / "戦場へ" after the dialog has read its controls into the record: every check and
// store (the first failure shows its message and gives 0), then SubmitNetworkConditions. 1 done.
int PressNetConditionsStart(WindowRef dialog);
// What a press sends (notes 1): the host's first press, a guest's choice, or the host's final
// press (the play mode network, the block and start time to all, the dialog ended with 1, play
// begun). 1 when sent.
int SubmitNetworkConditions();
// 1 when the name and budget of `row` may be edited here (notes 3).
int IsNetConditionRowOwnEditable(int row);

// ---- events (main thread) ----
int OnSettingsBlock(int turnSlot, intptr_t payload);   // 7: guests
int OnGuestSettings(int turnSlot, intptr_t payload);   // 8: the host
int OnNetGameStart(int value, intptr_t payload);       // 9: guests
// 46, guests: the host's production types replace this machine's own in the table (notes 4).
int OnHostProductionTypes(int value, intptr_t payload);
// This machine's own production types back in the table, when the host's replaced them (the
// reset to a local game and a set-up that did not start play).
void RestoreOwnProductionTypes();
// This machine's turn to choose: the start button enabled (WM_NETSETTINGSTURN).
void OnSettingsTurn();
// Every player has chosen (the host, WM_NETSETTINGSDONE): the final press is next, the rows
// nobody chose opened for the host.
void OnSettingsDone();

// ---- the records ----
// A player's choice into its nation's record (controller 5 + slot, name, production type by
// position, its name, think level 2, budget, anthem, alliances, the weapon lists when production
// types may change), then the dialog reloads its rows. Only for nation 1-4 while the dialog is
// open; 1 applied.
int ApplyNetPlayerSettings(int slot, const NetPlayerSettings& settings);
// The host's options into the game header (turn and unit limits, victory labels and kind, fog).
void ApplyNetGameOptions(const NetGameSettings& game);
// The final block into every nation record (controller, or only that for a nation that takes no
// part; alliances, anthem, think level, weapon lists, production type and its name).
void ApplyNetNationSettings(const NetGameSettings& game);
// This machine's choice: the nation whose controller is 5 + own slot (nation 0 without one).
void FillOwnNetPlayerSettings(NetPlayerSettings* out);
// The nation arrays of the block from the tables (a nation that takes no part: controller 1,
// alliances 0, anthem its index, think level 0).
void FillNetNationSettings(NetGameSettings* out);
// The options from the dialog's record and the nation arrays from the tables: what the host's
// presses send.
void CollectNetGameSettings(NetGameSettings* out);
// The number of production types offered (named types of "product.zrp").
int CountOfferedProductionTypes();

// ---- checks of received settings (the receive thread; network/receive_dispatch.cpp) ----
// 7, 8 and 9 only in the setup's conditions phase; 8 only from the slot whose turn it is, for a
// nation 1-4 that takes part and that no other slot holds, with a nation name of more than
// blanks, a budget of 1 to 9,999,999 and, where production types may change, the lists of the
// type chosen; production type positions below the number offered, type numbers among the
// offered types. 1 may be handled; 0 with a reason.
int CheckSetupMessage(const GameSession* session, int senderSlot, int id, const uint8_t* message,
                      const char** why);
// A guest's checked choice as the host stores it: the production-type name is the chosen
// type's own from the host's table (the dialog stores no other), as the wire carries it.
void TakeChosenTypeName(NetPlayerSettings* choice);
