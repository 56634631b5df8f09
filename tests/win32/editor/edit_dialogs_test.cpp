// The editor's dialogs under Wine, each opened for real and driven by a timer as a map maker
// would: the label dialogs and their lists, the weapon detail dialog, the production-weapon
// editor, the map settings, the preview panel of the Open dialog, the saves onto a read-only
// file and the editor's palette.
// Each leaves a screenshot in the working folder (edit-*.bmp).
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dialog_runner.h"
#include "dialogs/file_pickers.h"
#include "dialogs/file_pickers_win32.h"
#include "editor/edit_document.h"
#include "editor/edit_label_dialogs_win32.h"
#include "editor/edit_labels.h"
#include "editor/edit_main_win32.h"
#include "editor/edit_map_buffer.h"
#include "editor/edit_pickers.h"
#include "editor/edit_product_weapons.h"
#include "editor/edit_settings.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_weapon_detail.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "game/map_preview.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "graphics/string_table.h"
#include "support/disk_file.h"
#include "tests/win32/dialog_script.h"
#include "tests/win32/picker_panel.h"
#include "tests/win32/win_test_support.h"

namespace {

using dialogscript::Caption;
using dialogscript::ChooseCombo;
using dialogscript::Click;
using dialogscript::Play;
using dialogscript::Step;
using dialogscript::Text;
using dialogscript::WaitUntil;
using pickerpanel::CityCellPainted;
using pickerpanel::FindPanel;
using pickerpanel::InkInColumn;
using pickerpanel::SelectFile;

// One message box as it was asked for. The texts are copied, so a test can read them after the
// caller's buffers are gone; a null text is kept as an empty one.
struct Box {
  std::string text, caption;
};
std::vector<Box> g_boxes;
// SetUp puts this back to OK before a test. A script step may change it while a dialog is open,
// which gives the next box another answer.
int g_boxAnswer = kIdOk;  // what every box answers
// No window is opened here. A real box would be a dialog too, and the next step of the script
// would then run on it instead of on the dialog under test.
int RecordBox(WindowRef, const char* text, const char* caption, unsigned) {
  g_boxes.push_back({text ? text : "", caption ? caption : ""});
  return g_boxAnswer;
}

int HookFileDialog(WindowRef owner, const FileDialogRequest* request, char* path, int size) {
  return RunCommonFileDialog(static_cast<HWND>(owner), request, path, size);
}

void Shot(HWND window, const char* name) {
  UpdateWindow(window);
  Pump();
  SaveWindowShot(window, ShotPath(name));
}

// Every test runs in a program folder of its own (the catalogue and a game settings file that
// names the photographs' folder), so nothing it writes ("OVEDIT.INI") reaches the dist folder;
// the screenshots go to the working folder all the same.
class EditDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    // Taken before anything changes the current folder: the tests expect to be started in the
    // folder that holds WEAPON.PRM and the other data.
    const std::string dist = CurrentFolder() + "\\";
    // A screenshot folder given from outside is kept; otherwise it is fixed to the starting
    // folder, as a test below changes the current folder while it runs.
    if (!getenv("TAV_SHOT_DIR")) _putenv(("TAV_SHOT_DIR=" + CurrentFolder()).c_str());
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    program_ = std::string(temp) + "tav_edit_dialogs\\";
    CreateDirectoryA(program_.c_str(), nullptr);
    CopyFileA((dist + "WEAPON.PRM").c_str(), (program_ + "weapon.prm").c_str(), FALSE);
    // The photographs' folder is written as a full path, because the temporary program folder has
    // no copy of it.
    const std::string ini = "[DI dar Udizuza]\r\nWeaponPath=" + dist + "real\\\r\n";
    FILE* out = fopen((program_ + "OVWIN.INI").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    fwrite(ini.data(), 1, ini.size(), out);
    fclose(out);
    ASSERT_EQ(SetProgramFolder(program_.c_str()), 1);
    // The table is static because its address is handed over, and boxes are shown long after SetUp
    // has returned.
    static const MessageBoxHooks boxes = {RecordBox};
    SetMessageBoxHooks(&boxes);
    g_boxes.clear();
    g_boxAnswer = kIdOk;
    EditorWindowHooks windows = {};
    windows.runFileDialog = HookFileDialog;
    SetEditorWindowHooks(&windows);
    InstallEditorPartHooks();
    SetMapLevelStringBase(6);
    ASSERT_EQ(EditAllocMapBuffers(), 1);
    // The new map comes after its buffers have been allocated, and the saved mark comes last, so a
    // test starts with a document that counts as unmodified.
    MapData::NewMap(kTerrainSea);
    SetEditorDocumentOpen(1);
    MarkEditorDocumentSaved();
  }
  void TearDown() override {
    MarkDocumentClosed();
    EditFreeMapBuffers();
    SetEditorPartHooks(nullptr);
    SetEditorWindowHooks(nullptr);
    SetMessageBoxHooks(nullptr);
    // RemoveDirectoryA takes an empty folder only, so the files go first. Deleting OVEDIT.INI
    // simply fails when a test has not written one.
    for (const char* name : {"weapon.prm", "OVWIN.INI", "OVEDIT.INI"}) DeleteFileA((program_ + name).c_str());
    RemoveDirectoryA(program_.c_str());
  }
  // Returns a reference into the map image itself: a write through it changes the map at once,
  // without going through the label functions.
  SiteRecord& Site(int row) { return MapData::GetImageSites()[row]; }
  std::string program_;
};

// ---------------------------------------------------------------- building labels

TEST_F(EditDialogsTest, TheBuildingLabelShowsTheSiteAndWritesItOnOk) {
  const int city = MapData::AddSite(5, 6, 1, kSiteCity);
  ASSERT_NE(city, kNoIndex);
  // The last two arguments are the victory flag and whether the name is shown. Both start at 0, so
  // the values of 1 found at the end come from the dialog.
  WriteSiteLabel(city, "旧名", 0, 0);
  // Adding the site and its label may count as edits. The mark is cleared here so that the final
  // check speaks for the OK button alone.
  MarkEditorDocumentSaved();
  std::string kind, name;
  int victoryEnabled = 0, options = 0, shownAfterChoice = 0;
  const int result = Play(
      {[&](HWND d) {
         // The steps store what they see in locals, and the checks follow once the dialog has
         // closed. Each step has a tick of its own, so the dialog handles its messages between
         // them.
         kind = Text(d, kLabelCtlKindName);
         name = Text(d, kLabelCtlSiteName);
         victoryEnabled = IsWindowEnabled(GetDlgItem(d, kLabelCtlVictory));
         options = (int)SendDlgItemMessageA(d, kLabelCtlVictory, CB_GETCOUNT, 0, 0);
         // Setting a combo box's selection by message sends no notification to its parent, so
         // ChooseCombo sends CBN_SELCHANGE itself; without it the name box would not react.
         ChooseCombo(d, kLabelCtlVictory, 1);
         shownAfterChoice = IsDlgButtonChecked(d, kLabelCtlShown) == BST_CHECKED;
         SetDlgItemTextA(d, kLabelCtlSiteName, "港町");
       },
       [](HWND d) { Shot(d, "edit-site-label.bmp"); },
       [](HWND d) { Click(d, IDOK); }},
      [&] { return ShowSiteLabelDialog(nullptr, city); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(kind, "都市");
  EXPECT_EQ(name, "旧名");
  EXPECT_TRUE(victoryEnabled);
  EXPECT_EQ(options, 2);
  EXPECT_TRUE(shownAfterChoice) << "choosing a victory option checks the name box";
  // GetSiteName takes no index and reads the selected site, so the site is selected first.
  MapData::SelectSite(city);
  EXPECT_STREQ(MapData::GetSiteName().c_str(), "港町");
  EXPECT_EQ(Site(city).victoryFlag, 1);
  EXPECT_EQ(Site(city).nameShown, 1);
  EXPECT_EQ(IsEditorDocumentModified(), 1);
}

TEST_F(EditDialogsTest, CancelLeavesTheBuildingAsItWasEvenAfterAVictoryChoice) {
  const int city = MapData::AddSite(5, 6, 2, kSiteCity);
  WriteSiteLabel(city, "町", 0, 0);
  MarkEditorDocumentSaved();
  const int result = Play({[](HWND d) {
                            // This choice also checks the name box while the dialog is open. Both
                            // the flag and nameShown are therefore looked at after Cancel, to show
                            // that neither reached the record.
                            ChooseCombo(d, kLabelCtlVictory, 1);
                            SetDlgItemTextA(d, kLabelCtlSiteName, "別名");
                          },
                          [](HWND d) { Click(d, IDCANCEL); }},
                         [&] { return ShowSiteLabelDialog(nullptr, city); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Site(city).victoryFlag, 0);
  EXPECT_EQ(Site(city).nameShown, 0);
  EXPECT_EQ(IsEditorDocumentModified(), 0);
}

TEST_F(EditDialogsTest, ACapitalHasNoVictoryOptionAndLosesAStrayFlag) {
  const int capital = MapData::AddSite(9, 9, 3, kSiteCapital);
  // Written straight into the record, since the dialog offers no way to give a capital this flag.
  Site(capital).victoryFlag = 1;
  // Starts at -1, which is neither answer, so a step that never ran cannot pass for a disabled
  // control.
  int enabled = -1;
  std::string kind;
  Play({[&](HWND d) {
         enabled = IsWindowEnabled(GetDlgItem(d, kLabelCtlVictory)) ? 1 : 0;
         kind = Text(d, kLabelCtlKindName);
         Click(d, IDCANCEL);
       }},
      [&] { return ShowSiteLabelDialog(nullptr, capital); });
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(kind, "首都");
  // The dialog was cancelled, so the flag is cleared by opening the dialog and not by its OK.
  EXPECT_EQ(Site(capital).victoryFlag, 0);
}

TEST_F(EditDialogsTest, AFifthVictorySiteIsRefusedWithTheMessageAndTheDialogStaysOpen) {
  // Four cities of country 4, at columns 2 to 5 of row 2, use up its victory labels. The fifth
  // site is an air base, so the limit is seen to count sites of different kinds together.
  for (int i = 0; i < 4; i++) WriteSiteLabel(MapData::AddSite(2 + i, 2, 4, kSiteCity), "町", 1, 1);
  const int fifth = MapData::AddSite(20, 2, 4, kSiteAirBase);
  int stillOpen = 0;
  const int result = Play({[](HWND d) {
                            ChooseCombo(d, kLabelCtlVictory, 1);
                            // Click sends its message and waits. The refusal box is answered by
                            // RecordBox within this call, and the next step then finds the label
                            // dialog still up.
                            Click(d, IDOK);
                          },
                          [&](HWND d) {
                            stillOpen = GetDlgItem(d, kLabelCtlVictory) != nullptr;
                            Click(d, IDCANCEL);
                          }},
                         [&] { return ShowSiteLabelDialog(nullptr, fifth); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(stillOpen);
  // An assertion, because the lines below index the first box.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, "勝利条件ラベルは１カ国に４枚までしかつけられません。");
  EXPECT_EQ(g_boxes[0].caption, "ラベル設定");
  EXPECT_EQ(Site(fifth).victoryFlag, 0);
}

// ---------------------------------------------------------------- coordinate labels

TEST_F(EditDialogsTest, ACoordinateLabelIsPlacedFromTheMapAndDeletedAgain) {
  std::string position;
  int result = Play({[&](HWND d) {
                      position = Text(d, kLabelCtlPosition);
                      SetDlgItemTextA(d, kLabelCtlPlaceName, "峠の茶屋");
                      CheckDlgButton(d, kLabelCtlShown, BST_CHECKED);
                    },
                    [](HWND d) { Shot(d, "edit-place-label.bmp"); },
                    [](HWND d) { Click(d, IDOK); }},
                   [] { return ShowPlaceLabelDialog(nullptr, 7, 8); });
  EXPECT_EQ(result, 1);
  // Coordinates are padded to two places: 7 and 8 give "( 7, 8)", while 30 and 40 in the list test
  // give "(30,40)".
  EXPECT_EQ(position, "( 7, 8)");
  const int index = MapData::FindPlaceLabelAt(7, 8);
  // Index 0 is a valid label, so a label counts as found from 0 upwards.
  ASSERT_GE(index, 0);
  EXPECT_STREQ(MapData::GetPlaceLabelText(index).c_str(), "峠の茶屋");
  EXPECT_EQ(MapData::GetPlaceLabelShown(index), 1);
  EXPECT_EQ(IsEditorDocumentModified(), 1);
  // Opening the hex again shows the label; 削除 frees it.
  std::string shownName;
  result = Play({[&](HWND d) {
                  shownName = Text(d, kLabelCtlPlaceName);
                  Click(d, kLabelCtlDelete);
                }},
               [] { return ShowPlaceLabelDialog(nullptr, 7, 8); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shownName, "峠の茶屋");
  // Asks by the index found before the deletion, so it is that very label which has to be free.
  EXPECT_EQ(IsPlaceLabelListed(index), 0);
}

TEST_F(EditDialogsTest, NoCoordinateLabelDialogOpensWhenAllLabelsAreInUse) {
  // The index is spread over rows of 48 hexes, so no two labels share one: label 50 goes to column
  // 2, row 1.
  for (int i = 0; i < kEditorPlaceLabelCount; i++) WritePlaceLabel(i, "x", 0, 1, i % 48, i / 48);
  // The script is empty because no dialog is expected. One that opened after all would be ended by
  // Tick with 99 once the wait limit had passed, so the test would fail and not hang.
  const int result = Play({}, [] { return ShowPlaceLabelDialog(nullptr, 47, 47); });
  EXPECT_EQ(result, 0);
}

// ---------------------------------------------------------------- the two lists

std::string ItemText(HWND list, int row, int column) {
  char text[128] = "";
  LVITEMA item = {};
  // The column travels in the item and the row in wParam. The text is copied into the buffer, cut
  // at 127 bytes, and stays empty for a cell that does not exist.
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMTEXTA, (WPARAM)row, (LPARAM)&item);
  return text;
}

// Does what a double click would cause: it selects the row, then sends the dialog the notice a
// list view sends its parent. The notice is sent, not posted, so this call lasts as long as a
// dialog the handler opens. The script goes on meanwhile, because the nested dialog's loop runs
// the same timer and Tick has already taken this step off the queue.
void DoubleClickRow(HWND dialog, int row) {
  HWND list = GetDlgItem(dialog, kLabelCtlList);
  LVITEMA state = {};
  // The mask names the state bits to change; a bit set in state alone would be ignored.
  state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, (WPARAM)row, (LPARAM)&state);
  NMITEMACTIVATE notice = {};
  notice.hdr.hwndFrom = list;
  notice.hdr.idFrom = kLabelCtlList;
  notice.hdr.code = NM_DBLCLK;
  notice.iItem = row;
  SendMessageA(dialog, WM_NOTIFY, kLabelCtlList, (LPARAM)&notice);
}

TEST_F(EditDialogsTest, TheBuildingListShowsEverySiteAndADoubleClickEditsOne) {
  const int a = MapData::AddSite(3, 4, 1, kSiteCapital);
  const int b = MapData::AddSite(10, 12, 2, kSiteNavalBase);
  WriteSiteLabel(a, "青の都", 0, 1);
  MarkEditorDocumentSaved();
  int rows = 0, columns = 0, width = 0, nameWidth = 0;
  std::string firstRow[7], editedName;
  std::string nestedCaption;
  const int result = Play(
      {[&](HWND d) {
         HWND list = GetDlgItem(d, kLabelCtlList);
         rows = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
         // A list view has no message for its number of columns, so its header control is asked.
         HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
         columns = (int)SendMessageA(header, HDM_GETITEMCOUNT, 0, 0);
         RECT client;
         GetClientRect(list, &client);
         width = (int)client.right;
         nameWidth = (int)SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0);
         for (int c = 0; c < 7; c++) firstRow[c] = ItemText(list, 0, c);
       },
       [](HWND d) { Shot(d, "edit-site-label-list.bmp"); },
       [](HWND d) { DoubleClickRow(d, 1); },  // opens the building label of the second row
       [&](HWND nested) {
         // While the nested dialog is open its owner is disabled, so the search for an enabled
         // dialog window finds this one. After the nested OK the following step gets the list
         // again.
         nestedCaption = Caption(nested);
         SetDlgItemTextA(nested, kLabelCtlSiteName, "南の港");
         Click(nested, IDOK);
       },
       [&](HWND d) {
         editedName = ItemText(GetDlgItem(d, kLabelCtlList), 1, 2);
         Click(d, IDOK);
       }},
      [] { return ShowSiteLabelListDialog(nullptr); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 7);
  // The division comes first and drops its remainder, and the order matters: a width of 500 gives
  // 6 * 23 = 138, not the 143 of 500 * 23 / 80.
  EXPECT_EQ(nameWidth, width / 80 * 23);
  // The number is set to the right in three places, so an index of one digit has two spaces before
  // it.
  EXPECT_EQ(firstRow[0], "  " + std::to_string(a));
  EXPECT_EQ(firstRow[1], "首都");
  EXPECT_EQ(firstRow[2], "青の都");
  EXPECT_EQ(firstRow[3], "青国");
  EXPECT_EQ(firstRow[4], "( 3, 4)");
  EXPECT_EQ(firstRow[5], "ON");
  EXPECT_EQ(firstRow[6], "なし");
  EXPECT_EQ(nestedCaption, "建物ラベル設定");
  EXPECT_EQ(editedName, "南の港");
  // The double click was on row 1, the second site added, so the new name has to be in that site's
  // record as well as in the list.
  MapData::SelectSite(b);
  EXPECT_STREQ(MapData::GetSiteName().c_str(), "南の港");
  EXPECT_EQ(IsEditorDocumentModified(), 1) << "a label set from the list is an edit";
}

TEST_F(EditDialogsTest, TheCoordinateListShowsThePlacedLabelsAndEditsOneInPlace) {
  // OpenPlaceLabelAt supplies the label index for the hex, and WritePlaceLabel then fills that
  // label. The argument after the text is the shown flag: 1 for the first label and 0 for the
  // second, which the list gives as OFF.
  WritePlaceLabel(OpenPlaceLabelAt(1, 2), "北の岬", 1, 1, 1, 2);
  WritePlaceLabel(OpenPlaceLabelAt(30, 40), "湖", 0, 1, 30, 40);
  MarkEditorDocumentSaved();
  int rows = 0;
  std::string second[4], nestedPosition, editedShown;
  const int result = Play(
      {[&](HWND d) {
         HWND list = GetDlgItem(d, kLabelCtlList);
         rows = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
         for (int c = 0; c < 4; c++) second[c] = ItemText(list, 1, c);
       },
       [](HWND d) { Shot(d, "edit-place-label-list.bmp"); },
       [](HWND d) { DoubleClickRow(d, 1); },
       [&](HWND nested) {
         nestedPosition = Text(nested, kLabelCtlPosition);
         // The check box is the one thing changed, so the test can tell whether OK writes the
         // label back with its old position.
         CheckDlgButton(nested, kLabelCtlShown, BST_CHECKED);
         Click(nested, IDOK);
       },
       [&](HWND d) {
         editedShown = ItemText(GetDlgItem(d, kLabelCtlList), 1, 3);
         Click(d, IDOK);
       }},
      [] { return ShowPlaceLabelListDialog(nullptr); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(second[1], "湖");
  EXPECT_EQ(second[2], "(30,40)");
  EXPECT_EQ(second[3], "OFF");
  EXPECT_EQ(nestedPosition, "(30,40)");
  EXPECT_EQ(editedShown, "ON");
  const int index = MapData::FindPlaceLabelAt(30, 40);
  EXPECT_EQ(MapData::GetPlaceLabelShown(index), 1);
  // The position is compared as one packed word, which covers both coordinates at once.
  EXPECT_EQ(MapData::GetPlaceLabelPos(index), MakePositionWord(30, 40)) << "the list keeps the position";
}

// ---------------------------------------------------------------- weapon details

class WeaponDetailTest : public EditDialogsTest {
 protected:
  // The first catalogue weapon that transforms into another, or -1.
  int TransformingWeapon() {
    const WeaponRecord* table = EditGetWeaponTable();
    // 255 stands for no target. A weapon that names itself as its target is passed over, as is one
    // with a price of 0.
    for (int i = 0; i < kWeaponCount; i++)
      if (table[i].transformTarget != 255 && table[i].transformTarget != i && table[i].price) return i;
    return -1;
  }
};

// Distinct colours in a rectangle of a window's client area.
int ColoursIn(HWND window, int left, int top, int right, int bottom) {
  HDC dc = GetDC(window);
  std::vector<COLORREF> seen;
  // Every second pixel in both directions is sampled, which is enough to tell a picture from an
  // empty area: the photograph's 220 by 52 pixels give 110 * 26 = 2860 samples.
  for (int y = top; y < bottom; y += 2)
    for (int x = left; x < right; x += 2) {
      COLORREF c = GetPixel(dc, x, y);
      bool known = false;
      // A plain search through the colours found so far; its cost grows with their number, so it
      // suits small areas.
      for (COLORREF s : seen) known = known || s == c;
      if (!known) seen.push_back(c);
    }
  ReleaseDC(window, dc);
  return (int)seen.size();
}

TEST_F(WeaponDetailTest, TheDetailsShowTheWeaponAndSwitchToItsTransformedFormAndBack) {
  const int weapon = TransformingWeapon();
  ASSERT_GE(weapon, 0) << "the catalogue has a weapon that transforms";
  const int target = EditGetWeaponTable()[weapon].transformTarget;
  std::string texts[3];
  int enabled = 0, photoColours = 0, panelColours = 0;
  RECT client = {};
  const int result = Play({[&](HWND d) {
                            GetClientRect(d, &client);
                            texts[0] = Text(d, 1040);
                            enabled = IsWindowEnabled(GetDlgItem(d, 1040));
                            // GetPixel reads what has been drawn, so the dialog is made to paint
                            // before the samples are taken.
                            UpdateWindow(d);
                            photoColours = ColoursIn(d, 20, 4, 240, 56);
                            panelColours = ColoursIn(d, 40, 60, 440, 240);
                          },
                          [](HWND d) { Shot(d, "edit-weapon-detail.bmp"); },
                          [&](HWND d) {
                            // The same button leads to the transformed form and back, and its text
                            // tells which form is up: the arrows point right on the weapon's own
                            // page and left on the other.
                            Click(d, 1040);
                            texts[1] = Text(d, 1040);
                          },
                          [](HWND d) { Shot(d, "edit-weapon-detail-transformed.bmp"); },
                          [&](HWND d) {
                            Click(d, 1040);
                            texts[2] = Text(d, 1040);
                            Click(d, IDOK);
                          }},
                         [&] { return ShowEditWeaponDetailDialog(nullptr, weapon); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(client.right, 448);
  EXPECT_EQ(client.bottom, 300);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(texts[0], "変形>>");
  EXPECT_EQ(texts[1], "<<変形");
  EXPECT_EQ(texts[2], "変形>>");
  // An area left blank would give a single colour. The limits are low on purpose of the check:
  // they ask for a picture, not for a particular one.
  EXPECT_GT(photoColours, 4) << "the weapon's photograph over its frame";
  EXPECT_GT(panelColours, 6) << "the panel, its texts, icons and bars";
  EXPECT_NE(target, weapon);
}

TEST_F(WeaponDetailTest, TheShippedSettingsShowThePhotographsWhereverTheFolderIs) {
  // This program folder holds the shipped settings file and the photographs in "real\", as the
  // ready-to-run folder does, wherever it is put.
  const std::string dist = CurrentFolder() + "\\";
  // FALSE lets the copy overwrite the settings SetUp wrote, whose full path to the photographs
  // would hide what this test looks for.
  ASSERT_TRUE(CopyFileA((dist + "ovwin.ini").c_str(), (program_ + "OVWIN.INI").c_str(), FALSE));
  CreateDirectoryA((program_ + "real").c_str(), nullptr);
  const int weapon = TransformingWeapon();
  ASSERT_GE(weapon, 0);
  // The path begins with the folder passed in, so the same relative path serves under the starting
  // folder and under the program folder.
  const std::string photo = GetWeaponDetailPhotoPath("real\\", EditGetWeaponTable()[weapon]);
  ASSERT_TRUE(CopyFileA((dist + photo).c_str(), (program_ + photo).c_str(), FALSE)) << photo;
  // Started from another folder (which has no "real\" of its own).
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  // From here on a relative path taken from the current folder leads nowhere, so the photograph
  // has to be found through the program folder.
  ASSERT_TRUE(SetCurrentDirectoryA(temp));
  int photoColours = 0;
  Play({[&](HWND d) {
         UpdateWindow(d);
         photoColours = ColoursIn(d, 20, 4, 240, 56);
         Click(d, IDOK);
       }},
       [&] { return ShowEditWeaponDetailDialog(nullptr, weapon); });
  // Put back before the checks, because the next SetUp takes the current folder as the place of
  // the data files.
  SetCurrentDirectoryA(dist.c_str());
  DeleteFileA((program_ + photo).c_str());
  // The folder is removed here since TearDown deletes three named files only, and could not remove
  // a program folder with something left in it.
  RemoveDirectoryA((program_ + "real").c_str());
  EXPECT_GT(photoColours, 4) << "no photograph with the shipped settings";
}

TEST_F(WeaponDetailTest, AWeaponWithoutTransformTargetHasTheButtonDisabled) {
  // The loaded table is changed in memory, so the test does not depend on the catalogue having
  // such a weapon at index 3.
  EditGetWeaponTable()[3].transformTarget = 255;
  int enabled = 1;
  Play({[&](HWND d) {
        enabled = IsWindowEnabled(GetDlgItem(d, 1040));
        Click(d, IDOK);
      }},
      [] { return ShowEditWeaponDetailDialog(nullptr, 3); });
  EXPECT_EQ(enabled, 0);
}

// ---------------------------------------------------------------- production weapons

class ProductWeaponsWin32Test : public EditDialogsTest {
 protected:
  void SetUp() override {
    // The base class goes first: it loads nothing into these lists itself, but it makes the map
    // image and the program folder that the lines below use.
    EditDialogsTest::SetUp();
    // BLUE may produce the first two listed air weapons.
    NationRecord& blue = MapData::GetImageNations()[0];
    int k = 0;
    const WeaponRecord* table = EditGetWeaponTable();
    // k counts the weapons found and is also the next free slot, so the loop ends with slots 0 and
    // 1 filled. Filter 0 goes with list 0, the air weapons.
    for (int i = 0; i < kWeaponCount && k < 2; i++)
      if (PassesProductWeaponFilter(&table[i], 0)) blue.producible[0][k++] = (u8)i;
    ASSERT_EQ(k, 2);
    MarkEditorDocumentSaved();
  }
  int BlueFirst() { return MapData::GetImageNations()[0].producible[0][0]; }
};

TEST_F(ProductWeaponsWin32Test, ClearAllChangesNothingUntilOk) {
  const int first = BlueFirst();
  // The first run clears and cancels, the second clears and confirms. Together they show that the
  // clearing is held by the dialog until OK.
  int result = Play({[](HWND d) { Click(d, 1052); }, [](HWND d) { Click(d, IDCANCEL); }},
                   [] { return ShowProductWeaponEditDialog(nullptr, 0); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(BlueFirst(), first) << "Cancel keeps the lists";
  EXPECT_EQ(IsEditorDocumentModified(), 0);
  result = Play({[](HWND d) { Click(d, 1052); }, [](HWND d) { Click(d, IDOK); }},
               [] { return ShowProductWeaponEditDialog(nullptr, 0); });
  EXPECT_EQ(result, 1);
  // The dialog was opened for the first country, yet the clearing reaches 4 countries with 3 lists
  // of 20 slots, 240 in all. 255 marks an empty slot.
  for (int n = 0; n < 4; n++)
    for (int k = 0; k < 3; k++)
      for (int i = 0; i < 20; i++) EXPECT_EQ(MapData::GetImageNations()[n].producible[k][i], 255);
  EXPECT_EQ(IsEditorDocumentModified(), 1);
}

TEST_F(ProductWeaponsWin32Test, BothListsShowClassIconsAndADoubleClickOpensTheWeaponDetails) {
  int images[2] = {0, 0}, chosenRows = 0;
  std::string detailCaption;
  Play({[&](HWND d) {
         for (int i = 0; i < 2; i++) {
           // The two lists have neighbouring ids, 1034 and 1035. A list without small icons
           // returns no image list and is counted as 0 images.
           HIMAGELIST list = reinterpret_cast<HIMAGELIST>(SendDlgItemMessageA(d, 1034 + i, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
           images[i] = list ? ImageList_GetImageCount(list) : 0;
         }
         // SetUp gave BLUE two air weapons, so the list of chosen weapons has to hold two rows.
         chosenRows = (int)SendDlgItemMessageA(d, 1035, LVM_GETITEMCOUNT, 0, 0);
       },
       [](HWND d) { Shot(d, "edit-product-weapons.bmp"); },
       [](HWND d) {
         HWND list = GetDlgItem(d, 1035);
         LVITEMA state = {};
         state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
         SendMessageA(list, LVM_SETITEMSTATE, 0, (LPARAM)&state);
         // Cleared to zero, so the row of the notice is 0, the same first row that was just
         // selected.
         NMITEMACTIVATE notice = {};
         notice.hdr.hwndFrom = list;
         notice.hdr.idFrom = 1035;
         notice.hdr.code = NM_DBLCLK;
         SendMessageA(d, WM_NOTIFY, 1035, (LPARAM)&notice);
       },
       [&](HWND nested) {
         // This step runs inside the SendMessageA of the step before it, which returns once the
         // weapon details are closed.
         detailCaption = Caption(nested);
         Click(nested, IDOK);
       },
       [](HWND d) { Click(d, IDCANCEL); }},
      [] { return ShowProductWeaponEditDialog(nullptr, 0); });
  EXPECT_EQ(images[0], 21);
  EXPECT_EQ(images[1], 21);
  EXPECT_EQ(chosenRows, 2);
  EXPECT_EQ(detailCaption, "兵器詳細");
}

// ---------------------------------------------------------------- map settings

TEST_F(EditDialogsTest, MapSettingsKeepValuesOutsideTheirListsAndAChangeMarksTheMap) {
  // Level 12 and production type 15 have no entry in their combo boxes, which then show no
  // selection. An OK that wrote the selection back would lose both values.
  MapData::SetLevel(12);
  MapData::SelectNation(1);
  MapData::SetNationProductionType(15);
  // A first OK settles what the dialog writes in its own form (the controllers of a new map).
  Play({[](HWND d) { Click(d, 1031); }}, [] { return ShowMapSettingDialog(nullptr); });
  // The first OK may change the map, so the mark is cleared after it; the second OK then has
  // nothing left to settle.
  MarkEditorDocumentSaved();
  int levelSelection = 0, typeSelection = 0;
  Play({[&](HWND d) {
        levelSelection = (int)SendDlgItemMessageA(d, 1030, CB_GETCURSEL, 0, 0);
        typeSelection = (int)SendDlgItemMessageA(d, 1010, CB_GETCURSEL, 0, 0);
      },
      [](HWND d) { Shot(d, "edit-map-settings.bmp"); },
      [](HWND d) { Click(d, 1031); }},
      [] { return ShowMapSettingDialog(nullptr); });
  // -1 is the combo box's answer for no selection. The variables start at 0, so the value must
  // come from the step.
  EXPECT_EQ(levelSelection, -1);
  EXPECT_EQ(typeSelection, -1);
  EXPECT_EQ(MapData::GetLevel(), 12) << "no selection is not level 0";
  // The getters for a country work on the selected one, so it is selected again and not taken for
  // granted after the dialog.
  MapData::SelectNation(1);
  EXPECT_EQ(MapData::GetNationProductionType(), 15);
  EXPECT_EQ(IsEditorDocumentModified(), 0) << "OK without a change is no edit";
  Play({[](HWND d) { SetDlgItemTextA(d, 1027, "77777"); }, [](HWND d) { Click(d, 1031); }},
      [] { return ShowMapSettingDialog(nullptr); });
  MapData::SelectNation(1);
  EXPECT_EQ(MapData::GetNationFunds(), 77777);
  EXPECT_EQ(IsEditorDocumentModified(), 1);
}

// A comment of 512 bytes made of short lines: with CR LF line ends it no longer fits its box.
std::string LongComment() {
  std::string comment;
  while (comment.size() < 512) comment += "島の北\n";
  // The loop stops at 512 bytes or a little more, and the cut makes it exactly 512. That fills a
  // comment's whole place in the map and leaves no byte for a terminator.
  comment.resize(512);
  return comment;
}

std::string CommentArea() {
  // The five comments are taken as raw bytes, 5 * 512 = 2560. The length is given, so zero bytes
  // do not end the string and a change behind a terminator is seen too.
  return std::string(reinterpret_cast<const char*>(MapData::GetImage()) + kMapOffsetComments, 5 * 512);
}

TEST_F(EditDialogsTest, MapSettingsKeepAnUntouchedLongCommentAndNameAnEditedOneBeforeCuttingIt) {
  // Comment 0 belongs to the map and comment 2 to RED. Both are too long for their boxes, so one
  // can be edited while the other shows that it is left alone.
  MapData::SetComment(0, LongComment().c_str());
  MapData::SetComment(2, LongComment().c_str());
  const std::string before = CommentArea();
  Play({[](HWND d) { Click(d, 1031); }}, [] { return ShowMapSettingDialog(nullptr); });
  EXPECT_TRUE(CommentArea() == before) << "OK without an edit cut a comment";
  EXPECT_TRUE(g_boxes.empty());
  // An edit of the map's comment: OK names it and, on No, the dialog stays open with the map
  // as it was; on Yes the comment is written as its box holds it.
  std::string asked, stillOpen;
  // The first OK is answered with No. The last step switches the answer to Yes while the dialog is
  // still open, so a single run covers both.
  g_boxAnswer = kIdNo;
  Play({[](HWND d) {
          char text[600];
          GetDlgItemTextA(d, 1009, text, sizeof text);
          // Two bytes are overwritten and the length stays the same, so from byte 2 on the text
          // can still be compared with the original.
          text[0] = 'A';
          text[1] = 'B';
          SetDlgItemTextA(d, 1009, text);
        },
        [&](HWND d) {
          Click(d, 1031);
          asked = g_boxes.empty() ? "" : g_boxes.back().text;
        },
        [&](HWND d) {
          stillOpen = Caption(d);
          // Checked before the second OK, when No has been answered and the map must still hold
          // its old bytes.
          EXPECT_TRUE(CommentArea() == before);
          g_boxAnswer = kIdYes;
          Click(d, 1031);
        }},
       [] { return ShowMapSettingDialog(nullptr); });
  EXPECT_NE(asked.find("マップ"), std::string::npos) << asked;
  EXPECT_EQ(stillOpen, "マップ設定");
  const std::string written = MapData::GetComment(0).c_str();
  EXPECT_EQ(written.substr(0, 2), "AB");
  EXPECT_LT(written.size(), 512u);
  // Apart from its first two bytes, the written comment has to be the beginning of the long one.
  // If 480 bytes were written, bytes 2 to 479 are compared.
  EXPECT_EQ(LongComment().compare(2, written.size() - 2, written, 2, std::string::npos), 0)
      << "the written comment is not what its box held";
  EXPECT_EQ(std::string(MapData::GetComment(2).c_str()), LongComment()) << "RED's comment was not touched";
}

// ---------------------------------------------------------------- the Open dialog's preview

class EditPreviewTest : public EditDialogsTest {
 protected:
  void SetUp() override {
    EditDialogsTest::SetUp();
    ASSERT_EQ(CreateEditorPalette(GetDesktopWindow()), 1);
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "tav_edit_preview\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
    // A map with 150 BLUE cities (three digits in one cell of the site table) and a comment.
    MapData::NewMap(kTerrainPlain);
    MapData::SetName("試験の島");
    MapData::SetComment(0, "一行目\n二行目");
    MapData::SelectNation(1);
    MapData::SetNationController(2);
    // The cities fill rows of 48 hexes: 150 of them take rows 0 to 2 and six hexes of row 3, the
    // last at column 5.
    for (int i = 0; i < 150; i++) MapData::AddSite(i % 48, i / 48, 1, kSiteCity);
    ASSERT_EQ(MapData::SaveMapFile(nullptr, (folder_ + "island.ozm").c_str()), 1);
    // A short text under a map's extension, for which the preview has to stay empty.
    FILE* junk = fopen((folder_ + "junk.ozm").c_str(), "wb");
    ASSERT_NE(junk, nullptr);
    fputs("this is no map", junk);
    fclose(junk);
    // The map's header over a body of garbage, which the editor's Open refuses.
    std::string garbled(reinterpret_cast<const char*>(MapData::GetImage()), 16);
    // The seed is fixed, so the same garbage is made in each run. The 32-bit product wraps by
    // definition, and the shift takes higher bits because the low ones of such a generator repeat
    // quickly.
    uint32_t seed = 13;
    while (garbled.size() < (size_t)kEditorMapImageSize) garbled += (char)((seed = seed * 1103515245u + 12345u) >> 16);
    FILE* out = fopen((folder_ + "garbled.ozm").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(fwrite(garbled.data(), 1, garbled.size(), out), garbled.size());
    fclose(out);
    // The Open dialog is started in this folder, where the script then selects the three files by
    // name.
    SetEditorLoadPath(folder_.c_str());
  }
  void TearDown() override {
    // This fixture's own files and palette go first; the base class then takes down what its SetUp
    // made before them.
    DeleteFileA((folder_ + "island.ozm").c_str());
    DeleteFileA((folder_ + "junk.ozm").c_str());
    DeleteFileA((folder_ + "garbled.ozm").c_str());
    RemoveDirectoryA(folder_.c_str());
    DeleteEditorPalette();
    EditDialogsTest::TearDown();
  }
  std::string folder_;
};

// A rectangle of a window in the client coordinates of another.
RECT RectIn(HWND window, HWND of) {
  RECT r;
  GetWindowRect(window, &r);
  // With no source window the points count as screen coordinates, which is what GetWindowRect
  // gives. The count of 2 converts both corners of the rectangle.
  MapWindowPoints(nullptr, of, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(EditPreviewTest, ThePanelIsTheDialogsWidthBy176AndLeavesItsControlsWhereTheTemplatePutsThem) {
  struct Placed {
    int id;
    RECT inTemplate;  // dialog units, as template 316 lays the control out
  };
  const Placed kControls[] = {{1194, {111, 27, 141, 37}}, {1195, {143, 27, 173, 37}}, {1198, {111, 48, 218, 95}},
                              {1000, {111, 96, 122, 106}}, {1004, {161, 96, 172, 106}}};
  int width = 0, panelWidth = 0, below = 0, moved = 0, outside = 0;
  // The panel is checked in the Open dialog and in the Save dialog. The first letter of the
  // pattern picks the dialog and the name of its screenshot.
  for (const char* pattern : {"open", "save"}) {
    SCOPED_TRACE(pattern);
    Play({[&](HWND dialog) {
           HWND panel = FindPanel(dialog);
           // A failed assertion leaves this step only. The next step still cancels the dialog, so
           // the run does not get stuck.
           ASSERT_NE(panel, nullptr);
           RECT client;
           GetClientRect(dialog, &client);
           // Positions are measured from this control and not from the panel's corner, so it does
           // not matter how far down the system's dialog puts the panel's own part.
           const RECT origin = RectIn(GetDlgItem(panel, kPanelOrigin), panel);
           const RECT panelRect = RectIn(panel, dialog);
           width = client.right;
           panelWidth = panelRect.right - panelRect.left;
           // The distance from the origin control down to the dialog's lower edge, which is the
           // height left for the panel's own area.
           below = client.bottom - RectIn(GetDlgItem(panel, kPanelOrigin), dialog).top;
           moved = outside = 0;
           for (const Placed& c : kControls) {
             RECT want = c.inTemplate;
             // Dialog units depend on the dialog's font, so the panel itself converts the
             // template's numbers into the pixels in use.
             MapDialogRect(panel, &want);
             const RECT at = RectIn(GetDlgItem(panel, c.id), panel);
             // The comparison adds 1 for a control that is out of place and 0 otherwise, so moved
             // ends as the number of such controls.
             moved += at.left - origin.left != want.left || at.top - origin.top != want.top;
             outside += at.bottom - origin.top > kPanelHeight || at.right > client.right;
           }
           Shot(dialog, pattern[0] == 'o' ? "edit-open-panel.bmp" : "edit-save-panel.bmp");
         },
         [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }},
        [&] {
          if (pattern[0] == 'o') {
            char path[MAX_PATH];
            return ChooseEditorMapToOpen(nullptr, path, sizeof path);
          }
          return SaveEditorMapAs(nullptr, "*.tmt");
        });
    EXPECT_GT(width, 300);
    EXPECT_EQ(panelWidth, width) << "the panel is not as wide as the dialog";
    EXPECT_EQ(below, kPanelHeight) << "the panel's area is not 176 pixels high";
    EXPECT_EQ(moved, 0) << "the panel moved its controls";
    EXPECT_EQ(outside, 0) << "a control lies outside the panel's 176 pixels";
  }
}

TEST_F(EditPreviewTest, TheOpenDialogPreviewsTheSelectedMapAndEmptiesForAFileThatIsNone) {
  std::string name, emptiedName, shownAgain, garbledName;
  int pageImages = 0, listLines = 0, emptiedLines = -1, inkOnRuleSide = 0, inkBefore = 0, garbledLines = -1;
  const int result = Play(
      {[&](HWND dialog) {
         HWND panel = FindPanel(dialog);
         ASSERT_NE(panel, nullptr);
         for (int k = 0; k < 5; k++)
           pageImages += SendDlgItemMessageA(panel, kPanelCommentPage0 + k, BM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
         SelectFile(dialog, panel, "island.ozm");
         // The fallback is a text the later check rejects: empty where a name is expected, and "?"
         // further down where an empty name is expected. A missing preview therefore fails in
         // either case.
         name = GetPanelPreview() ? GetPanelPreview()->name : "";
         listLines = (int)SendDlgItemMessageA(panel, kPanelCommentList, LB_GETCOUNT, 0, 0);
       },
       WaitUntil(CityCellPainted),
       [&](HWND dialog) {
         Shot(dialog, "edit-open-preview.bmp");
         // The count of BLUE cities (150) stays inside its cell: the pixel columns beside the
         // rules of its column (x 392 and 412) are clear.
         HWND panel = FindPanel(dialog);
         // The step before this one comes back until the city cell has been painted. Without that
         // wait a clear column could just mean that nothing had been drawn yet.
         inkOnRuleSide = InkInColumn(panel, 411, 113, 125);
         inkBefore = InkInColumn(panel, 393, 113, 125);
       },
       [&](HWND dialog) {
         HWND panel = FindPanel(dialog);
         SelectFile(dialog, panel, "junk.ozm");
         emptiedName = GetPanelPreview() ? GetPanelPreview()->name : "?";
         emptiedLines = (int)SendDlgItemMessageA(panel, kPanelCommentList, LB_GETCOUNT, 0, 0);
         // A map whose tables are garbage, after the map again.
         SelectFile(dialog, panel, "island.ozm");
         // The good map is shown again first, so that the garbled one has a name and a comment to
         // clear away.
         shownAgain = GetPanelPreview() ? GetPanelPreview()->name : "";
         SelectFile(dialog, panel, "garbled.ozm");
         garbledName = GetPanelPreview() ? GetPanelPreview()->name : "?";
         garbledLines = (int)SendDlgItemMessageA(panel, kPanelCommentList, LB_GETCOUNT, 0, 0);
       },
       [](HWND dialog) { Shot(dialog, "edit-open-preview-junk.bmp"); },
       [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }},
      [] {
        char path[MAX_PATH];
        return ChooseEditorMapToOpen(nullptr, path, sizeof path);
      });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(pageImages, 5) << "the page buttons show bitmaps 107-111";
  EXPECT_EQ(name, "試験の島");
  EXPECT_EQ(listLines, 2);
  EXPECT_EQ(inkOnRuleSide, 0) << "a digit touches the cell's right rule";
  EXPECT_EQ(inkBefore, 0) << "a digit touches the cell's left rule";
  EXPECT_EQ(emptiedName, "") << "the previous map's name stays in the panel";
  EXPECT_EQ(emptiedLines, 0) << "the previous map's comment stays in the panel";
  EXPECT_EQ(shownAgain, "試験の島");
  EXPECT_EQ(garbledName, "") << "a map the Open refuses fills the panel";
  EXPECT_EQ(garbledLines, 0) << "a map the Open refuses fills the comment list";
}

// ---------------------------------------------------------------- saves onto a read-only file

// The Save dialog's answer: the file the person picked.
std::string g_pickedFile;
// Stands in for the Save dialog and accepts at once, so the first dialog the script meets is the
// write-error box.
int PickFile(WindowRef, const FileDialogRequest*, char* path, int size) {
  snprintf(path, (size_t)size, "%s", g_pickedFile.c_str());
  return 1;
}
// The system's box, as in the editor, so that the script meets it as the person does.
int SystemBox(WindowRef owner, const char* text, const char* caption, unsigned type) {
  g_boxes.push_back({text ? text : "", caption ? caption : ""});
  return MessageBoxA(static_cast<HWND>(owner), text, caption, type);
}

// 名前を付けて保存 onto a working map and 生成して保存 onto a map file the person made read-only:
// the write-error box names the file, which keeps every byte and stays read-only.
TEST_F(EditDialogsTest, ASaveOntoAReadOnlyFileShowsTheWriteErrorAndKeepsTheFile) {
  ASSERT_EQ(EditLoadMapFile(nullptr, (CurrentFolder() + "\\map\\small.ozm").c_str()), 1);
  // Replaces the file dialog that SetUp installed, for this test only: TearDown removes the hooks
  // and the next SetUp sets its own.
  GetEditorWindowHooks()->runFileDialog = PickFile;
  static const MessageBoxHooks kSystemBoxes = {SystemBox};
  SetMessageBoxHooks(&kSystemBoxes);
  const struct {
    const char* name;
    int command;
    const char* file;
    const char* shot;
  } cases[] = {{"名前を付けて保存", kCmdSaveAs, "locked.tmt", "edit-read-only-save.bmp"},
               {"生成して保存", kCmdGenerateAndSave, "mytest.ozm", "edit-read-only-generate.bmp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_pickedFile = program_ + c.file;
    const std::string previous = "the person's own " + std::string(c.file);
    FILE* out = fopen(g_pickedFile.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    fwrite(previous.data(), 1, previous.size(), out);
    fclose(out);
    // The attribute is set after the content has been written, since a read-only file could not be
    // opened for writing.
    ASSERT_TRUE(SetFileAttributesA(g_pickedFile.c_str(), FILE_ATTRIBUTE_READONLY));
    g_boxes.clear();
    std::string caption, text;
    Play({[](HWND) {},  // the box is up; one tick for it to paint
          [&](HWND box) { SaveWindowShot(box, ShotPath(c.shot)); },
          [&](HWND box) {
            caption = Caption(box);
            // 0xFFFF is the id of the static control that holds a message box's text.
            text = Text(box, 0xFFFF);
            Click(box, IDOK);
          }},
         [&] { return EditorCommand(nullptr, c.command, 0); });
    EXPECT_EQ(text, g_pickedFile + "\nファイルに書き込みできません。");
    EXPECT_EQ(caption, LoadStringShort(1));
    EXPECT_EQ(g_boxes.size(), 1u);
    // The buffer has 16 bytes to spare, so a file that had grown would be read longer than before
    // and fail the comparison.
    std::vector<char> bytes(previous.size() + 16);
    uint32_t got = 0;
    EXPECT_EQ(ReadWholeFile(g_pickedFile.c_str(), bytes.data(), (uint32_t)bytes.size(), &got), 1);
    EXPECT_EQ(std::string(bytes.data(), got), previous) << "the file changed";
    EXPECT_NE(GetFileAttributesA(g_pickedFile.c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << "no longer read-only";
    for (int attempt = 0; attempt < kDiskStagingNames; attempt++)
      EXPECT_EQ(GetFileAttributesA(DiskStagingName(g_pickedFile.c_str(), attempt).c_str()), INVALID_FILE_ATTRIBUTES)
          << "a staging file is left";
    // A read-only file cannot be deleted, and a file left behind would keep TearDown from removing
    // the program folder.
    SetFileAttributesA(g_pickedFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(g_pickedFile.c_str());
  }
}

// ---------------------------------------------------------------- the palette

TEST_F(EditDialogsTest, TheEditorPaletteHoldsTheMarkColoursBetweenTheStaticColours) {
  ASSERT_EQ(CreateEditorPalette(GetDesktopWindow()), 1);
  HPALETTE palette = GetEditorPalette();
  ASSERT_NE(palette, nullptr);
  PALETTEENTRY entries[256] = {};
  ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
  DibBitmap marks("campMark.bmp");
  DibColor table[256] = {};
  marks.GetColorTable(0, 256, table);
  // Entries 10 to 245 come from the bitmap's colour table. The ten at either end are left to the
  // system's static colours.
  for (int i = 10; i < 246; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].peRed, table[i].red);
    EXPECT_EQ(entries[i].peBlue, table[i].blue);
    // Entries 64 to 71 are also reserved, which lets a program change their colours while they are
    // shown and keeps other palettes from being mapped onto them.
    EXPECT_EQ(entries[i].peFlags, (i >= 64 && i <= 71) ? (PC_NOCOLLAPSE | PC_RESERVED) : PC_NOCOLLAPSE);
  }
  // The first and last entry of both static ranges are looked at, so a range that is one entry too
  // short or too long is noticed.
  for (int i : {0, 9, 246, 255}) EXPECT_EQ(entries[i].peFlags, 0) << i;
  EXPECT_EQ(entries[255].peRed, 255) << "the static white";
  HDC dc = GetDC(nullptr);
  EXPECT_EQ(RealizeEditorPalette(dc), 1);
  // The default palette goes back into the DC, because the editor's palette is deleted below and
  // must not be selected anywhere by then.
  SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(RealizeEditorPalette(nullptr), 0);
  DeleteEditorPalette();
  EXPECT_EQ(GetEditorPalette(), nullptr);
}

}  // namespace
