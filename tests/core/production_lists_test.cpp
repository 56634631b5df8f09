// Production lists: ListItemData records and their decoding, the painter's layout rules, and the
// unit icon sheets (nothing drawn before they are loaded, cells taken from "unit_s.bmp").
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/production_lists.h"
#include "dialogs/unit_icons.h"
#include "graphics/dib_bitmap.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "tests/core/test_support.h"

namespace {

// Checks the helpers behind the production list boxes without opening a window. A list item
// carries one integer, which is either a record's address or one of two marker values, and the
// first test takes all three through decoding and freeing. The painter's layout and text splitting
// are called directly with tables of inputs. The icon sheets are held globally, so their tests
// share a fixture that sets the program folder first and frees the sheets afterwards.
TEST(ListItemData, RecordsAndDecoding) {
  ListItemData* data = MakeListItemData(6, 1, 3, 42);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->bitmap, 0);
  EXPECT_EQ(data->iconCode, 6);
  EXPECT_EQ(data->availability, 259);  // flag x 256 + nation
  EXPECT_EQ(data->value, 42);
  // Both outputs start at 7, so the 0 expected in bitmap proves that the decoder wrote it.
  int32_t bitmap = 7;
  int16_t word = 7;
  DecodeListItemData(&bitmap, &word, (intptr_t)data);
  EXPECT_EQ(bitmap, 0);
  EXPECT_EQ(word, 259);
  // The packed word is taken apart again: 259 = 1 x 256 + 3 gives available 1 and nation 3.
  DecodedListItem item = DecodeListItemFields((intptr_t)data);
  EXPECT_EQ(item.available, 1);
  EXPECT_EQ(item.nation, 3);
  EXPECT_EQ(item.iconCode, 6);
  EXPECT_EQ(item.value, 42);
  FreeListItemDataRecord((intptr_t)data);

  DecodeListItemData(&bitmap, &word, kListItemNoData);
  EXPECT_EQ(bitmap, 0);
  EXPECT_EQ(word, 0);
  // The two markers decode differently: no data gives 0 in both outputs, the error marker gives
  // -1.
  DecodeListItemData(&bitmap, &word, kListItemError);
  EXPECT_EQ(bitmap, -1);
  EXPECT_EQ(word, -1);
  DecodeListItemData(nullptr, nullptr, kListItemError);  // either output may be omitted
  item = DecodeListItemFields(kListItemError);
  EXPECT_EQ(item.iconCode, 255);
  EXPECT_EQ(item.value, 255);
  item = DecodeListItemFields(kListItemNoData);  // no record: the text without an icon
  EXPECT_EQ(item.iconCode, 255);
  // Neither marker came from MakeListItemData, so freeing one must leave memory alone.
  FreeListItemDataRecord(kListItemNoData);
  FreeListItemDataRecord(kListItemError);
}

TEST(ListItemPainter, LayoutByControlAndMode) {
  struct Case {
    int control, mode, start, smallIcon;
  } cases[] = {
      {kListControlStock, kPainterProduction, 38, 0},  {kListControlStock, kPainterEditor, 20, 1},
      {kListControlProducible, kPainterProduction, 20, 1}, {kListControlProducible, kPainterEditor, 20, 1},
      {kComboNationality, kPainterEditor, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListItemTextStart(c.control, c.mode, 0), c.start) << c.control << " " << c.mode;
    EXPECT_EQ(ListItemDrawsSmallIcon(c.control, c.mode), c.smallIcon) << c.control << " " << c.mode;
  }
  // The third argument is added to the start: 38 + 5 = 43.
  EXPECT_EQ(ListItemTextStart(kListControlStock, kPainterProduction, 5), 43);
  EXPECT_EQ(ListItemColumnX(20, 200, 0), 20);
  // The step of 120 is counted from the text start, so column 1 begins at 20 + 120 = 140.
  EXPECT_EQ(ListItemColumnX(20, 200, 1), 140);  // (200 - 20) / 3 x 2
  SetListPainterMode(kPainterEditor);
  EXPECT_EQ(GetListPainterMode(), kPainterEditor);
  // 7 is no painter mode and falls back to production. Editor mode is set before it, so the
  // fallback shows as a change.
  SetListPainterMode(7);
  EXPECT_EQ(GetListPainterMode(), kPainterProduction);
}

// The first tab ends column 0 and the second ends column 1, and padding spaces stay. A column that
// is too long loses its excess, which does not run into the next: of 26 letters the Z is dropped
// and "1" is still column 1.
TEST(ListItemPainter, TextSplitsAtTabsWithinTwentyFiveBytes) {
  struct Case {
    const char* text;
    const char* first;
    const char* second;
  } cases[] = {
      {"戦車            \t  1800\t", "戦車            ", "  1800"},
      {"no tab", "no tab", ""},
      {"a\tb\tc", "a", "b"},
      {"", "", ""},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ\t1", "ABCDEFGHIJKLMNOPQRSTUVWXY", "1"},
      {"ABCDEFGHIJKLMNOPQRSTUVWX漢\t1", "ABCDEFGHIJKLMNOPQRSTUVWX", "1"},  // no half character
  };
  for (const Case& c : cases) {
    // Each column needs one byte beyond kListColumnBytes for its terminator.
    char columns[kListColumns][kListColumnBytes + 1];
    SplitListItemText(c.text, columns);
    EXPECT_STREQ(columns[0], c.first) << c.text;
    EXPECT_STREQ(columns[1], c.second) << c.text;
  }
}

// Points the program folder at the distributed files and puts the old one back. The sheets outlive
// a test unless freed, and the first test expects none to be loaded.
class UnitIconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousFolder_ = GetProgramFolder();
    ASSERT_EQ(SetProgramFolder(DistFolder().c_str()), 1);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    FreeSmallUnitIcons();
    FreeRealFightUnitIcons();
    SetProgramFolder(previousFolder_.c_str());
  }
  std::string previousFolder_;
};

TEST_F(UnitIconsTest, NothingIsDrawnBeforeTheSheetsAreLoaded) {
  EXPECT_EQ(GetSmallUnitIcons(), nullptr);
  EXPECT_EQ(GetRealFightUnitIcons(), nullptr);
  DibBitmap canvas(nullptr, 32, 32, nullptr);
  // 77 differs from the transparent 0, so a stray clear would show as well as a stray draw.
  memset(canvas.GetBits(), 77, (size_t)canvas.GetStride() * 32);
  DrawSmallUnitIconToDib(&canvas, 0, 0, 6, 1);
  DrawSmallUnitIconToDib(nullptr, 0, 0, 6, 1);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) ASSERT_EQ(*canvas.GetPixelAddress(x, y), 77);
}

TEST_F(UnitIconsTest, CellsComeFromTheSheetWithBlackTransparent) {
  LoadSmallUnitIcons();
  DibBitmap* sheet = GetSmallUnitIcons();
  ASSERT_NE(sheet, nullptr) << "unit_s.bmp in " << DistFolder();
  LoadSmallUnitIcons();  // a second load keeps the sheet
  EXPECT_EQ(GetSmallUnitIcons(), sheet);
  EXPECT_EQ(sheet->GetHeight(), kUnitIconSize * kUnitIconRows);
  int columns = sheet->GetWidth() / kUnitIconSize;
  EXPECT_GE(columns, 19);  // the weapon classes 0-18

  // Icons count from 0 but rows from 1: icon 6 in row 2 starts at 6 x 16 = 96 and (2 - 1) x 16 =
  // 16. Row 0, row 6, a negative icon and the first icon past the sheet's width are refused.
  struct Case {
    int icon, row, drawn, sx, sy;
  } cases[] = {{0, 1, 1, 0, 0},      {6, 2, 1, 96, 16},   {18, 5, 1, 288, 64}, {6, 0, 0, 0, 0},
               {6, 6, 0, 0, 0},      {-1, 1, 0, 0, 0},    {columns, 1, 0, 0, 0}, {255, 1, 0, 0, 0}};
  for (const Case& c : cases) {
    int sx = -1, sy = -1;
    EXPECT_EQ(GetUnitIconCell(sheet, c.icon, c.row, &sx, &sy), c.drawn) << c.icon << " " << c.row;
    if (c.drawn) {
      EXPECT_EQ(sx, c.sx);
      EXPECT_EQ(sy, c.sy);
    }
  }
  EXPECT_EQ(GetUnitIconCell(nullptr, 0, 1, nullptr, nullptr), 0);

  DibBitmap canvas(nullptr, 32, 32, nullptr);
  memset(canvas.GetBits(), 77, (size_t)canvas.GetStride() * 32);
  DrawSmallUnitIconToDib(&canvas, 8, 4, 6, 2);
  int painted = 0;
  for (int y = 0; y < kUnitIconSize; y++) {
    for (int x = 0; x < kUnitIconSize; x++) {
      uint8_t source = *sheet->GetPixelAddress(96 + x, 16 + y);
      uint8_t drawn = *canvas.GetPixelAddress(8 + x, 4 + y);
      // A source pixel of 0 leaves the 77 beneath it; other values are copied unchanged.
      ASSERT_EQ(drawn, source ? source : 77) << x << "," << y;
      painted += source != 0;
    }
  }
  // An empty cell would also pass the loop above, so at least one pixel must have been painted.
  EXPECT_GT(painted, 0);
  DrawSmallUnitIconToDib(&canvas, 0, 0, 255, 1);  // no icon: nothing, no overrun
  // The icon drawn at (8, 4) did not reach this corner, so it still holds the fill.
  EXPECT_EQ(*canvas.GetPixelAddress(0, 0), 77);

  LoadRealFightUnitIcons();
  EXPECT_NE(GetRealFightUnitIcons(), nullptr);
  FreeSmallUnitIcons();
  EXPECT_EQ(GetSmallUnitIcons(), nullptr);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
}

TEST_F(UnitIconsTest, AMissingSheetLeavesNothingToDrawFrom) {
  TempFolder empty;
  ASSERT_EQ(SetProgramFolder(empty.Root().c_str()), 1);
  LoadSmallUnitIcons();
  EXPECT_EQ(GetSmallUnitIcons(), nullptr);
  EXPECT_FALSE(GetRecordedMessageBoxes().empty());  // the loader's box
  DibBitmap canvas(nullptr, 16, 16, nullptr);
  // There is no result to compare: the call only has to return with no sheet loaded.
  DrawSmallUnitIconToDib(&canvas, 0, 0, 6, 1);
}

}  // namespace
