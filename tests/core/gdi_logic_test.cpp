// The portable halves of the GDI helpers and controls: spaces removed from names, axis
// centring, the dialog-template reader and the pixel rectangle values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dialog_layout.h"
#include "graphics/pixel_rect.h"
#include "graphics/text_helpers.h"

TEST(RemoveSpaces, KeepsOnlyTheCharacters) {
  EXPECT_EQ(std::string(RemoveSpaces(" ａ　ｂ c ")), "ａｂc");
  EXPECT_EQ(std::string(RemoveSpaces("\t部隊\r\n")), "部隊");
  EXPECT_EQ(std::string(RemoveSpaces("")), "");
  EXPECT_EQ(std::string(RemoveSpaces(nullptr)), "");
  // 0x81 0x40 as the trail of another character is no full-width space: "@" after a lead byte.
  EXPECT_EQ(std::string(RemoveSpaces("\x88\x40x")), "\x88\x40x");
  std::string longText(300, 'a');
  EXPECT_EQ(std::string(RemoveSpaces(longText.c_str())).size(), 255u);
}

TEST(DialogLayout, CentresOrStartsAtZero) {
  EXPECT_EQ(CenterAxisOrigin(1024, 200), 412);
  EXPECT_EQ(CenterAxisOrigin(1024, 1024), 0);
  EXPECT_EQ(CenterAxisOrigin(640, 800), 0);
  EXPECT_EQ(ScaleDialogX(40), 62);
  EXPECT_EQ(ScaleDialogY(80), 140);
}

// A dialog centred over its owner stays inside the area: the conditions dialog (772 wide) over an
// 800 x 600 frame at the screen's top left lies inside the frame, not at the screen's centre.
TEST(DialogLayout, CentresOverTheOwnerInsideTheArea) {
  struct Case {
    int ownerStart, ownerSize, size, areaStart, areaSize, expected;
  } cases[] = {
      {0, 800, 772, 0, 1024, 14},     // over the frame, not at (1024 - 772) / 2
      {0, 600, 488, 0, 768, 56},
      {600, 400, 300, 0, 1024, 650},  // centred over a frame at the right
      {900, 300, 400, 0, 1024, 624},  // held inside the area's right edge
      {-200, 300, 400, 0, 1024, 0},   // and its left edge
      {0, 800, 1200, 0, 1024, 0},     // larger than the area: its start
      {100, 400, 200, 50, 600, 200},  // an area that does not start at 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(CenterOverAxis(c.ownerStart, c.ownerSize, c.size, c.areaStart, c.areaSize), c.expected)
        << c.ownerStart << "+" << c.ownerSize << " size " << c.size;
}

namespace {

struct TemplateWriter {
  std::vector<uint8_t> bytes;
  void Word(unsigned v) {
    bytes.push_back(v & 0xFF);
    bytes.push_back((v >> 8) & 0xFF);
  }
  void Dword(uint32_t v) {
    Word(v & 0xFFFF);
    Word(v >> 16);
  }
  void Text(const char* ascii) {
    for (const char* p = ascii; *p; p++) Word((unsigned char)*p);
    Word(0);
  }
  void Align() {
    while (bytes.size() % 4) bytes.push_back(0);
  }
};

// A DLGTEMPLATE (or DLGTEMPLATEEX) with a font and two controls: a button (ordinal class) and a
// static with a text class name and creation data.
std::vector<uint8_t> MakeTemplate(bool extended) {
  TemplateWriter w;
  const uint32_t style = 0x80C80040;  // DS_SETFONT among them
  if (extended) {
    w.Word(1), w.Word(0xFFFF), w.Dword(0), w.Dword(0), w.Dword(style);
  } else {
    w.Dword(style), w.Dword(0);
  }
  w.Word(2);
  w.Word(10), w.Word(20), w.Word(200), w.Word(100);
  w.Word(0);           // no menu
  w.Word(0);           // default class
  w.Text("Caption");
  w.Word(9);           // point size
  if (extended) w.Word(400), w.Word(0);
  w.Text("Font");
  for (int i = 0; i < 2; i++) {
    w.Align();
    if (extended) {
      w.Dword(0), w.Dword(0), w.Dword(0x50010000);  // help id, extended style, style
    } else {
      w.Dword(0x50010000), w.Dword(0);  // style, extended style
    }
    w.Word(5 + i), w.Word(6 + i), w.Word(50), w.Word(14);
    if (extended) w.Dword(1001 + i); else w.Word(1001 + i);
    if (i == 0) {
      w.Word(0xFFFF), w.Word(0x0080);  // BUTTON by ordinal
      w.Text("OK");
      w.Word(0);
    } else {
      w.Text("Static");
      w.Word(0xFFFF), w.Word(7);  // title as an ordinal (an icon)
      w.Word(2), w.Word(0xABCD);  // two bytes of creation data
    }
  }
  return w.bytes;
}

}  // namespace

TEST(DialogLayout, ReadsBothTemplateForms) {
  for (bool extended : {false, true}) {
    std::vector<uint8_t> t = MakeTemplate(extended);
    DialogTemplateLayout layout;
    ASSERT_EQ(ParseDialogTemplate(t.data(), t.size(), &layout), 1) << extended;
    EXPECT_EQ(layout.x, 10);
    EXPECT_EQ(layout.y, 20);
    EXPECT_EQ(layout.cx, 200);
    EXPECT_EQ(layout.cy, 100);
    ASSERT_EQ(layout.itemCount, 2);
    EXPECT_EQ(layout.items[0].id, 1001);
    EXPECT_EQ(layout.items[1].id, 1002);
    EXPECT_EQ(layout.items[1].x, 6);
    EXPECT_EQ(layout.items[1].cy, 14);
  }
}

// Every cut-short image is refused without reading past its end (run under ASan).
TEST(DialogLayout, RefusesCutTemplates) {
  for (bool extended : {false, true}) {
    std::vector<uint8_t> t = MakeTemplate(extended);
    for (size_t n = 0; n < t.size(); n++) {
      std::vector<uint8_t> cut(t.begin(), t.begin() + (long)n);
      DialogTemplateLayout layout;
      EXPECT_EQ(ParseDialogTemplate(cut.data(), cut.size(), &layout), 0) << extended << " " << n;
    }
  }
  DialogTemplateLayout layout;
  EXPECT_EQ(ParseDialogTemplate(nullptr, 10, &layout), 0);
}

TEST(PixelRect, EdgesCount) {
  PixelRect a(0, 0, 10, 10), b(10, 0, 20, 10), far(30, 30, 40, 40);
  EXPECT_TRUE(a.Intersects(b)) << "sharing an edge";
  EXPECT_FALSE(a.Intersects(far));
  EXPECT_TRUE(a.Intersection(far) == PixelRect(0, 0, 0, 0));
  EXPECT_TRUE(a.Intersection(b) == PixelRect(10, 0, 10, 10));
  EXPECT_TRUE(a.Union(far) == PixelRect(0, 0, 40, 40));
  EXPECT_TRUE(a.Contains(PixelPoint(10, 10)));
  EXPECT_FALSE(a.Contains(PixelPoint(11, 10)));
  EXPECT_TRUE(PixelRect(2, 2, 8, 8).IsInside(a));
  EXPECT_TRUE(PixelRect(0, 0, 4, 2).CenterIn(a) == PixelRect(3, 4, 7, 6));
  EXPECT_EQ(a.Width(), 10);
  a.TopLeft() = PixelPoint(5, 6);
  EXPECT_EQ(a.left, 5);
  EXPECT_EQ(a.top, 6);
  EXPECT_TRUE((a + PixelPoint(1, 1)) == PixelRect(6, 7, 11, 11));
  EXPECT_TRUE(PixelPoint(7, 9) / 2 == PixelPoint(3, 4));
  EXPECT_TRUE(PixelPoint(7, 9) / 0 == PixelPoint(7, 9));
}
