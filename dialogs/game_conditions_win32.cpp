// game_conditions_win32.cpp -- the conditions dialog (template 121): opening, painting, the
// commands, the controls shown from and read into its ConditionDialogData, and the small map
// picture shared with the network conditions dialog.
//
// Design notes:
//  1. A dialog that cannot open (no record, no template) reports why and answers -1: its caller
//     does not start the game as it would after OK. A nation whose production type offers
//     nothing is no such case: its message shown, the dialog closes with 1 and the game starts
//     on the map's own conditions, that nation with nothing to produce.
//  2. What the controls show and what the record holds meet only in Load*, Read* (here) and the
//     record's functions (game_conditions.cpp), which also check and store.
#include "dialogs/game_conditions_win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dialogs/file_pickers_win32.h"
#include "display/error_box.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/occupation.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/blitters.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/program_folder.h"
#include "graphics/string_table.h"
#include "network/play_mode.h"
#include "support/disk_file.h"
#include "support/sjis_text.h"

namespace {

// Kept apart from 0 (cancelled), 1 (OK or closed at opening) and the -1 of a failed
// DialogBoxParamA, so that RunGameConditionsDialog can answer -1 without showing a second message.
enum { kCouldNotOpen = 3 };  // the dialog's own result when it closed itself at opening

// The high byte 2 is GDI's PALETTERGB form: the colour is matched to the nearest entry of the
// logical palette in use.
const COLORREF kBlack = 0x02000000;

// The setup picture and the window its drawing uses.
DibBitmap* g_setupPreview = nullptr;
// Borrowed, not owned: CreateSetupMapPreview sets it and FreeSetupMapPreview clears it. There is
// one set of these globals, so only one dialog at a time can use the picture.
HWND g_setupWindow = nullptr;
// The picture the bitmap now holds. kSetupPictureNone matches no real picture, so the next
// GetSetupMapPreview has to draw.
int g_setupPicture = kSetupPictureNone;

// The dialog's logo ("logo_s.bmp" with its palette).
HBITMAP g_logo = nullptr;
HPALETTE g_logoPalette = nullptr;

// Example: the funds of row 2 are 3012 + 12 * 2 + 5 = 3041. OnConditionsCommand reverses this
// calculation.
int RowControl(int row, int offset) { return kConditionRowFirst + kConditionRowStride * row + offset; }

bool IsRow(int row) { return row >= 0 && row < kConditionRowCount; }

// The first `characters` characters of control `id` as a decimal number (none gives 0).
s32 ReadNumber(HWND dialog, int id, int characters) {
  char text[32] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  // Cuts the text to the length the field is meant to hold, because EM_LIMITTEXT restricts typing
  // only and not text set by a program: "12345" with 3 characters gives 123.
  if (characters < (int)sizeof text) text[characters] = 0;
  // strtol stops at the first character that is no digit, so "12a" gives 12. Ranges are not
  // checked here but by the checks of OK.
  return (s32)strtol(text, nullptr, 10);
}

// `limit` should equal the character count that ReadNumber is given for the same control, or
// digits that can be typed would be dropped on reading.
void SetNumber(HWND dialog, int id, long value, int limit) {
  char text[24];
  snprintf(text, sizeof text, "%ld", value);
  SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, (WPARAM)limit, 0);
  SetDlgItemTextA(dialog, id, text);
}

// Shows all 16 boxes from the record, not just one row, because a single tick can change the
// alliance bits of several rows. Example: bits 5 (binary 0101) tick the boxes of nations 1 and 3.
void ShowAllianceBoxes(HWND dialog) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (!data) return;
  for (int row = 0; row < kConditionRowCount; row++)
    for (int n = 0; n < kConditionRowCount; n++)
      CheckDlgButton(dialog, RowControl(row, kRowAlly + n),
                     (data->rows[row].allianceBits & (1 << n)) ? BST_CHECKED : BST_UNCHECKED);
}

// The position in the list is the controller selection itself, so the strings must be added in the
// order human, computer, not taking part.
void FillControllerList(HWND dialog, int row, const ConditionCountryRow& r) {
  HWND list = GetDlgItem(dialog, RowControl(row, kRowController));
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  if (IsLocalGame()) {
    for (int id = kStrControllerHuman; id <= kStrControllerNone; id++)
      SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)LoadStringShort(id));
  } else {
    const int controller = GetNationTable()[row].controller;
    char player[32];
    // Slots count from 0 and players from 1. A controller that already names a slot is 5 + slot,
    // so 7 is slot 2 and shows "Player3"; any other controller shows this machine's own player
    // number.
    snprintf(player, sizeof player, "Player%d",
             controller >= kControllerNetSlot0 ? controller - 4 : SessionOwnSlot() + 1);
    SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)player);
    SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)LoadStringShort(kStrControllerComputer));
  }
  // The network list has two entries only. Selection 2 lies outside it, which leaves the list with
  // nothing selected; ReadConditionCountryRow then gets a negative index and keeps the 2 in the
  // record.
  SendMessageA(list, CB_SETCURSEL, r.controller, 0);
}

void FillTypeList(HWND dialog, int row, const ConditionDialogData& data) {
  const ConditionCountryRow& r = data.rows[row];
  const NationRecord& nation = GetNationTable()[row];
  HWND list = GetDlgItem(dialog, RowControl(row, kRowType));
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  char stored[kConditionNameSize];
  CopyFieldText(stored, nation.productionTypeName, sizeof nation.productionTypeName);
  // Outside mode 0 `chosen` is the type itself and not a list index, so the list gets just the
  // stored name, selected at position 0.
  if (data.startParameter != 0) {
    SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)stored);
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    return;
  }
  // Another machine's person chooses its own type: its row shows the stored name there.
  const bool remote = !IsLocalGame() && nation.controller >= kControllerNetSlot0 &&
                      !IsLocalHumanController(nation.controller);
  // Entries go in the order of offeredTypes, so the list index can be stored as `chosen`
  // unchanged. A sorted list box style would break this.
  for (int i = 0; i < kConditionOfferedCount && r.offeredTypes[i] != kNoIndex; i++) {
    char name[kConditionNameSize];
    GetProductionTypeName(r.offeredTypes[i], name);
    // Only the text of the chosen entry is replaced for a remote player; its index still points to
    // the same offered type.
    SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)(remote && i == r.chosen ? stored : name));
  }
  SendMessageA(list, CB_SETCURSEL, r.chosen, 0);
}

// The list position is the music track 0-3, as kept in `anthem`.
void FillAnthemList(HWND dialog, int row, const ConditionCountryRow& r) {
  HWND list = GetDlgItem(dialog, RowControl(row, kRowAnthem));
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < 4; i++) SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)LoadStringShort(kStrAnthemFirst + i));
  SendMessageA(list, CB_SETCURSEL, r.anthem, 0);
}

// WM_INITDIALOG; 0 when the dialog closed itself.
int OpenConditionsDialog(HWND dialog, int mode) {
  LayoutDialogFromTemplate(dialog, kConditionsTemplate);
  ConditionDialogData* data = new (std::nothrow) ConditionDialogData();
  if (!data) {
    ShowErrorMessage("GameConditionsDlgProc", 121);
    // EndDialog still leads to WM_DESTROY, so CloseConditionsDialog runs here too and has to cope
    // with a missing record.
    EndDialog(dialog, kCouldNotOpen);
    return 0;
  }
  memset(data, 0, sizeof *data);
  // From here the window owns the record until CloseConditionsDialog deletes it. This must come
  // before the calls below, which find the record through the dialog's user data.
  SetWindowLongPtrA(dialog, GWLP_USERDATA, (LONG_PTR)data);
  SetConditionDialogParam(dialog, mode);
  bool loaded = LoadConditionOptions(dialog, 0) != 0;
  // Stops at the first row that fails, so at most one message about a missing type appears and the
  // later rows are not loaded.
  for (int row = 0; loaded && row < kConditionRowCount; row++) loaded = LoadConditionCountryRow(dialog, row, 0) != 0;
  if (!loaded) {  // a production type missing: its message was shown, nothing is stored
    EndDialog(dialog, kConditionsClosedAtOpening);
    return 0;
  }
  // The calls from here to DisableConditionProductionTypes only switch controls off. None switches
  // on what another one disabled, so they must follow the loading but need no order among
  // themselves.
  for (int row = 0; row < kConditionRowCount; row++)
    if (!IsNationStanding(row + 1)) EnableConditionCountryRow(dialog, row, 0);
  // The label controls are disabled in both modes. Their ticks are still read back at OK, since a
  // disabled button keeps its state.
  EnableVictoryLabelControls(dialog, 0);
  if (mode == 1) EnableConditionControls(dialog, 0);
  DisableConditionProductionTypes(dialog);
  EnsureGameColours(dialog);
  // The bitmap is created with the game's colour table, hence after EnsureGameColours. Nothing is
  // drawn into it until the first paint asks for a picture.
  CreateSetupMapPreview(dialog);
  char logo[MAX_PATH];
  snprintf(logo, sizeof logo, "%slogo_s.bmp", GetProgramFolder());
  // Without the file g_logo stays null and painting leaves the logo out.
  if (DiskFileExists(logo)) g_logo = LoadBitmapFileWithPalette(logo, &g_logoPalette);
  CenterOverOwner(dialog);  // over the game's frame, not only the screen: it must open inside it
  ShowWindow(dialog, SW_SHOW);
  return 1;
}

void PaintConditionsDialog(HWND dialog) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint run even without a record, because they validate the window; otherwise
  // Windows would keep sending WM_PAINT.
  HDC dc = BeginPaint(dialog, &paint);
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (data) {
    if (HBITMAP picture = GetSetupMapPreview(data->picture)) BlitBitmapPart(dc, 11, 11, picture, 0, 0, 144, 144);
  }
  if (g_logo) {
    HPALETTE old = nullptr;
    // The game palette is selected for the logo only and the former one put back before the device
    // context is returned. Without a game palette `old` stays null and nothing is restored.
    if (HPALETTE palette = GetGamePalette()) {
      old = SelectPalette(dc, palette, FALSE);
      RealizePalette(dc);
    }
    BlitBitmapTransparent(dc, 446, 10, g_logo, 0, 0, 312, 128);
    if (old) SelectPalette(dc, old, FALSE);
  }
  EndPaint(dialog, &paint);
}

// Runs at WM_DESTROY, so every way of closing passes through it, including a failed opening. The
// pointer in the user data is cleared after the delete so that later messages find null and not a
// freed record.
void CloseConditionsDialog(HWND dialog) {
  delete GetConditionDialogData(dialog);
  SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
  FreeSetupMapPreview();
  DeleteBitmapAndPalette(g_logo, g_logoPalette);
  g_logo = nullptr;
  g_logoPalette = nullptr;
  FinishConditionMusic();
}

void OnConditionsOk(HWND dialog) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (!data) return;
  // All controls are read before anything is checked, because the rules of one row (alliances,
  // number taking part) also look at the other rows.
  ReadConditionOptions(dialog);
  for (int row = 0; row < kConditionRowCount; row++) ReadConditionCountryRow(dialog, row);
  // When a check fails the dialog stays open. The record then holds what was typed, while the
  // game's tables are unchanged.
  if (CheckAndStoreConditions(data, nullptr, dialog)) EndDialog(dialog, 1);
}

void OnConditionsCommand(HWND dialog, int id) {
  if (id == IDOK) {
    OnConditionsOk(dialog);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, 0);
  } else if (id >= kCondPicture0 && id <= kCondPicture0 + 3) {
    SelectConditionPreview(dialog, id);
  } else if (id >= kConditionRowFirst && id < kConditionRowFirst + kConditionRowStride * kConditionRowCount) {
    // Example: id 3041 is 29 past the first row control, so 29 / 12 gives row 2 and 29 % 12 gives
    // offset 5, the funds.
    const int row = (id - kConditionRowFirst) / kConditionRowStride;
    const int offset = (id - kConditionRowFirst) % kConditionRowStride;
    if (offset == kRowAnthem) ChangeConditionAnthem(dialog, row, id);
    if (offset == kRowPlay) ToggleConditionAnthemPlay(dialog, row);
    if (offset >= kRowAlly) ChangeConditionAlliance(dialog, row, id);
  }
}

}  // namespace

// ---- the dialog ----

int RunGameConditionsDialog(HWND owner, int mode) {
  // Must be paired with the call after the dialog, which comes before every return so that a
  // failed opening also enables the tool windows again.
  EnableToolWindows(0, 1);
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kConditionsTemplate), owner,
                                   GameConditionsDlgProc, (LPARAM)mode);
  EnableToolWindows(1, 1);
  if (result == -1) {
    ShowErrorMessage("GameConditionsDlgProc", 120);
    return -1;
  }
  // The reason was already shown by OpenConditionsDialog.
  if (result == kCouldNotOpen) return -1;
  return result == 1 ? 1 : 0;
}

INT_PTR CALLBACK GameConditionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenConditionsDialog(dialog, (int)lParam);
      // TRUE also when the opening failed: EndDialog has by then been called and the dialog closes
      // without being shown.
      return TRUE;
    case WM_PAINT:
      PaintConditionsDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      // Only the control id goes on, not the notification code, so a handler also runs for
      // notifications that change no value, such as a list dropping down.
      OnConditionsCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      CloseConditionsDialog(dialog);
      return TRUE;
  }
  return FALSE;
}

// Null for a null window, before WM_INITDIALOG has stored the record and after WM_DESTROY. The
// functions below rely on this to do nothing in those cases.
ConditionDialogData* GetConditionDialogData(HWND dialog) {
  return dialog ? reinterpret_cast<ConditionDialogData*>(GetWindowLongPtrA(dialog, GWLP_USERDATA)) : nullptr;
}

// ---- the window side of the helpers ----

int SetConditionDialogParam(HWND dialog, int value) {
  // Not a recursion: the record pointer as first argument selects the overload of
  // game_conditions.h. The other window functions here call their namesakes in the same way.
  return SetConditionDialogParam(GetConditionDialogData(dialog), value);
}

int LoadConditionOptions(HWND dialog, int keep) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  // `keep` matters only to the record. The controls are filled from it either way, so keep = 1
  // shows the present record again.
  if (!LoadConditionOptions(data, keep)) return 0;
  SetDlgItemTextA(dialog, kCondMapName, data->mapName);
  CheckRadioButton(dialog, kCondPicture0, kCondPicture0 + 3, kCondPicture0 + data->picture);
  CheckDlgButton(dialog, kCondFog, data->fog ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kCondVictoryLabels, data->victoryLabels ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(dialog, kCondLabelOnUnits, kCondLabelOnSites, data->labelKind ? kCondLabelOnSites : kCondLabelOnUnits);
  SetNumber(dialog, kCondTurnLimit, data->turnLimit, 3);
  SetNumber(dialog, kCondUnitLimit, data->unitLimit, 2);
  return 1;
}

int LoadConditionCountryRow(HWND dialog, int row, int keep) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  // The dialog is passed as owner of the message box. On failure the row's controls stay
  // untouched.
  if (!LoadConditionCountryRow(data, row, keep, dialog)) return 0;
  const ConditionCountryRow& r = data->rows[row];
  FillControllerList(dialog, row, r);
  SendDlgItemMessageA(dialog, RowControl(row, kRowName), EM_LIMITTEXT, 16, 0);
  SetDlgItemTextA(dialog, RowControl(row, kRowName), r.name);
  FillTypeList(dialog, row, *data);
  CheckRadioButton(dialog, RowControl(row, kRowNormal), RowControl(row, kRowHard),
                   RowControl(row, r.level ? kRowHard : kRowNormal));
  SetNumber(dialog, RowControl(row, kRowFunds), r.funds, 7);
  FillAnthemList(dialog, row, r);
  ShowAllianceBoxes(dialog);
  for (int n = 0; n < kConditionRowCount; n++) {
    HWND box = GetDlgItem(dialog, RowControl(row, kRowAlly + n));
    // A nation's own box and those of nations not standing cannot be clicked. The own box still
    // shows its tick, which ReadConditionCountryRow needs to rebuild the own bit.
    if (n == row || !IsNationStanding(n + 1)) EnableWindow(box, FALSE);
  }
  return 1;
}

int EnableConditionCountryRow(HWND dialog, int row, int enable) {
  if (!GetConditionDialogData(dialog) || !IsRow(row)) return 0;
  // Covers all 12 controls of the row. Enabling therefore also reaches alliance boxes that
  // LoadConditionCountryRow had disabled.
  for (int offset = 0; offset < kConditionRowStride; offset++)
    EnableWindow(GetDlgItem(dialog, RowControl(row, offset)), enable ? TRUE : FALSE);
  return 1;
}

int EnableConditionControls(HWND dialog, int enable) {
  if (!GetConditionDialogData(dialog)) return 0;
  const BOOL on = enable ? TRUE : FALSE;
  for (int id = kCondFog; id <= kCondUnitLimit; id++) EnableWindow(GetDlgItem(dialog, id), on);
  // Name, anthem and play button are left out, so these stay usable in mode 1 for standing nations
  // while the rest of the row is locked.
  static const int kOffsets[] = {kRowController, kRowType, kRowNormal, kRowHard, kRowFunds,
                                 kRowAlly, kRowAlly + 1, kRowAlly + 2, kRowAlly + 3};
  for (int row = 0; row < kConditionRowCount; row++)
    for (int offset : kOffsets) EnableWindow(GetDlgItem(dialog, RowControl(row, offset)), on);
  return 1;
}

int EnableVictoryLabelControls(HWND dialog, int enable) {
  if (!GetConditionDialogData(dialog)) return 0;
  for (int id = kCondVictoryLabels; id <= kCondLabelOnSites; id++) EnableWindow(GetDlgItem(dialog, id), enable);
  return 1;
}

int DisableConditionProductionTypes(HWND dialog) {
  if (!GetConditionDialogData(dialog)) return 0;
  // Only ever disables; with a changeable type the lists keep the state that the earlier calls
  // gave them.
  if (GetGameHeader()->productionTypeChangeable == 0)
    for (int row = 0; row < kConditionRowCount; row++) EnableWindow(GetDlgItem(dialog, RowControl(row, kRowType)), FALSE);
  return 1;
}

int ReadConditionOptions(HWND dialog) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (!data) return 0;
  data->fog = IsDlgButtonChecked(dialog, kCondFog) == BST_CHECKED;
  data->victoryLabels = IsDlgButtonChecked(dialog, kCondVictoryLabels) == BST_CHECKED;
  data->labelKind = IsDlgButtonChecked(dialog, kCondLabelOnUnits) == BST_CHECKED ? 0 : 1;
  data->turnLimit = ReadNumber(dialog, kCondTurnLimit, 3);
  // The cast to u8 cannot turn a negative entry into a valid limit: two characters reach down to
  // -9, and -1 to -9 become 255 to 247, all above 40.
  data->unitLimit = (u8)ReadNumber(dialog, kCondUnitLimit, 2);
  return 1;
}

int ReadConditionCountryRow(HWND dialog, int row) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (!data || !IsRow(row)) return 0;
  // Counts as success: the row keeps what was loaded, and the checks and stores skip it as well.
  if (!IsNationStanding(row + 1)) return 1;
  ConditionCountryRow& r = data->rows[row];
  LRESULT controller = SendDlgItemMessageA(dialog, RowControl(row, kRowController), CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected; the record then keeps its former value. The
  // type and anthem lists below are treated alike.
  if (controller >= 0) r.controller = (u8)controller;
  // The field holds up to 16 characters, full-width ones 2 bytes each; the record keeps the
  // first 16 bytes that end on a character boundary.
  char name[2 * (kConditionNameSize - 1) + 1] = "";
  GetDlgItemTextA(dialog, RowControl(row, kRowName), name, sizeof name);
  memset(r.name, 0, sizeof r.name);
  SjisCopy(r.name, sizeof r.name, name);
  // In mode 1 the list has a single entry at index 0, and reading it would overwrite the type held
  // in `chosen` with 0.
  if (data->startParameter == 0) {
    LRESULT chosen = SendDlgItemMessageA(dialog, RowControl(row, kRowType), CB_GETCURSEL, 0, 0);
    if (chosen >= 0) r.chosen = (u8)chosen;
  }
  r.level = IsDlgButtonChecked(dialog, RowControl(row, kRowNormal)) == BST_CHECKED ? 0 : 1;
  r.funds = ReadNumber(dialog, RowControl(row, kRowFunds), 7);
  LRESULT anthem = SendDlgItemMessageA(dialog, RowControl(row, kRowAnthem), CB_GETCURSEL, 0, 0);
  if (anthem >= 0) r.anthem = (u8)anthem;
  // Rebuilt from the boxes alone: ticks at n = 0 and n = 2 give 1 + 4 = 5. Disabled boxes count
  // too, which preserves the own bit.
  r.allianceBits = 0;
  for (int n = 0; n < kConditionRowCount; n++)
    if (IsDlgButtonChecked(dialog, RowControl(row, kRowAlly + n)) == BST_CHECKED) r.allianceBits |= (u8)(1 << n);
  return 1;
}

int CheckConditionOptions(HWND dialog) { return CheckConditionOptions(GetConditionDialogData(dialog), dialog); }
int CheckConditionCountryRow(HWND dialog, int row) {
  return CheckConditionCountryRow(GetConditionDialogData(dialog), row, nullptr, dialog);
}
int StoreConditionOptions(HWND dialog) { return StoreConditionOptions(GetConditionDialogData(dialog)); }
int StoreConditionCountryRow(HWND dialog, int row) {
  return StoreConditionCountryRow(GetConditionDialogData(dialog), row, nullptr);
}

int SelectConditionPreview(HWND dialog, int id) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (!data || id < kCondPicture0 || id > kCondPicture0 + 3) return 0;
  data->picture = (u8)(id - kCondPicture0);
  // Encloses the 144 x 144 picture painted at (11, 11). The background is not erased since the new
  // picture covers the old, and UpdateWindow paints at once, which is when the picture gets built.
  RECT area = {11, 11, 167, 167};
  InvalidateRect(dialog, &area, FALSE);
  UpdateWindow(dialog);
  return 1;
}

int ChangeConditionAnthem(HWND dialog, int row, int comboId) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (!data || !IsRow(row)) return 0;
  LRESULT selection = SendDlgItemMessageA(dialog, comboId, CB_GETCURSEL, 0, 0);
  if (selection >= 0) ChangeConditionAnthem(data, row, (int)selection);
  return 1;
}

int ToggleConditionAnthemPlay(HWND dialog, int row) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (!data || !IsRow(row)) return 0;
  ToggleConditionAnthemPlay(data, row);
  return 1;
}

int ChangeConditionAlliance(HWND dialog, int row, int boxId) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (!data || !IsRow(row)) return 0;
  // Example: in row 1 the first box is 3012 + 12 + 8 = 3032, so box 3034 gives t = 2, nation 3.
  const int t = boxId - RowControl(row, kRowAlly);
  if (t < 0 || t >= kConditionRowCount) return 0;
  ChangeConditionAlliance(data, row, t, IsDlgButtonChecked(dialog, boxId) == BST_CHECKED);
  // Joining or leaving an alliance can change other rows too, so all boxes are shown again.
  ShowAllianceBoxes(dialog);
  return 1;
}

// ---- the small map picture ----

void CreateSetupMapPreview(HWND window) {
  g_setupWindow = window;
  // An existing bitmap is reused; a second call only changes the window and forces the picture to
  // be drawn anew.
  if (!g_setupPreview)
    g_setupPreview = new DibBitmap(window, kSetupPreviewSize, kSetupPreviewSize, GetGameColorTable());
  g_setupPicture = kSetupPictureNone;
}

void FreeSetupMapPreview() {
  delete g_setupPreview;
  g_setupPreview = nullptr;
  g_setupWindow = nullptr;
  g_setupPicture = kSetupPictureNone;
}

HBITMAP GetSetupMapPreview(int picture) {
  if (!g_setupPreview || !g_setupPreview->IsValid()) return nullptr;
  // Draws only when another picture is wanted, so repeated paints are cheap. Changes to the map do
  // not show until the picture number changes or CreateSetupMapPreview resets it. The returned
  // handle still belongs to the preview and must not be deleted by the caller.
  if (picture != g_setupPicture) BuildSetupMapPreview(picture);
  return (HBITMAP)g_setupPreview->GetBitmap();
}

void BuildSetupMapPreview(int picture) {
  if (!g_setupPreview) return;
  // Noted before drawing, so a picture file that fails to load is not tried again at every paint.
  g_setupPicture = picture;
  if (picture >= 0 && picture <= 2) {
    DibBitmap* strip = LoadOptionalPicture("Hqtera.bmp");
    DrawSetupPreviewCells(g_setupPreview, strip, picture);
    delete strip;
    return;
  }
  DrawSetupPreviewCells(g_setupPreview, nullptr, picture);  // white
  HWND w = g_setupWindow;
  DibBitmap* p = g_setupPreview;
  DrawFrameBoxOnDib(w, p, 0, 0, 143, 143, kBlack);
  // Horizontal lines at y = 23 to 123 and vertical ones at x = 43 to 143, 20 apart, leave a
  // heading, a row of marks and five rows by five columns of counts. The frame at 143 closes the
  // last row.
  for (int i = 0; i <= 5; i++) {
    DrawLineOnDib(w, p, 0, 23 + 20 * i, 143, 23 + 20 * i, PS_SOLID, 1, kBlack);
    DrawLineOnDib(w, p, 43 + 20 * i, 23, 43 + 20 * i, 143, PS_SOLID, 1, kBlack);
  }
  DrawTextInRectOnDib(w, p, 0, 4, 143, 23, "建 物 数", 12, 1, kBlack, DT_CENTER);
  if (DibBitmap* marks = LoadOptionalPicture("campMark.bmp")) {
    // The strip holds five marks of equal width side by side, one for each owner column.
    const int w5 = marks->GetWidth() / 5;
    for (int i = 0; i < 5; i++) KvDIBitBlt(p, 46 + 20 * i, 26, w5, marks->GetHeight(), marks, w5 * i, 0, 0);
    delete marks;
  }
  static const char* const kRows[5] = {"首　都", "都　市", "空　軍", "陸　軍", "海　軍"};
  u8 counts[kSetupSiteTableSize];
  CountSetupSitesByOwner(counts);
  for (int k = 0; k < 5; k++) {
    DrawTextInRectOnDib(w, p, 1, 44 + 20 * k, 44, 64 + 20 * k, kRows[k], 12, 1, kBlack, DT_CENTER);
    for (int i = 0; i < 5; i++) {
      char count[8];
      // Column i is owner i + 1 and row k is kind 10 + k. Example: owner 2, kind 12 is counts[1 *
      // 8 + 2] = counts[10], drawn in the third row. A u8 has at most three digits, so the text
      // fits.
      snprintf(count, sizeof count, "%3d", counts[i * 8 + k]);
      DrawTextInRectOnDib(w, p, 44 + 20 * i, 44 + 20 * k, 64 + 20 * i, 64 + 20 * k, count, 12, 1, kBlack, DT_CENTER);
    }
  }
}
