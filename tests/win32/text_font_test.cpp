// The font object: its font description, selection and the face names.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "support/text_font_win32.h"
#include "support/version_info.h"

namespace {

// GetObjectA gives back the description the font was created from, not the face the system matched
// to it, so these checks do not depend on the face being installed. The angle is given in degrees,
// while lfEscapement holds tenths: 90 becomes 900. The orientation stays 0.
TEST(TextFont, DescriptionOfABoldGothicAtAnAngle) {
  TextFont font(kFaceGothic, 16, 90, kWeightBold, 1, 0);
  ASSERT_NE(font.GetFontHandle(), nullptr);
  LOGFONTA lf;
  ASSERT_EQ(GetObjectA(font.GetFontHandle(), sizeof lf, &lf), (int)sizeof lf);
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ ゴシック");
  EXPECT_EQ(lf.lfHeight, 16);
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfOrientation, 0);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfCharSet, 128);
  EXPECT_EQ(lf.lfOutPrecision, 4);
  EXPECT_EQ(lf.lfPitchAndFamily, 0x31);
}

// Only the description is built here; no font is created. For the Heisei face the weight 7 goes
// into the name as W7 and lfWeight stays 0. Face 0 leaves the name empty but still takes the bold
// weight.
TEST(TextFont, FaceAndWeightKinds) {
  struct Case {
    int face, weight;
    const char* name;
    LONG lfWeight;
  } cases[] = {
      {kFaceMincho, kWeightNormal, "ＭＳ 明朝", 400},
      {kFaceHeiseiMincho, 7, "ＤＦ平成明朝体W7", 0},
      {0, kWeightBold, "", 700},
  };
  for (const Case& c : cases) {
    LOGFONTA lf;
    BuildTextFontDescription(c.face, 12, 0, c.weight, 0, 1, &lf);
    EXPECT_STREQ(lf.lfFaceName, c.name);
    EXPECT_EQ(lf.lfWeight, c.lfWeight);
    EXPECT_EQ(lf.lfUnderline, 1);
  }
}

TEST(TextFont, SelectDrawAndDeselectRestoresThePreviousFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  {
    TextFont font(kFaceGothic, 12, 0, kWeightNormal, 0, 0);
    font.SelectTextFont(dc);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font.GetFontHandle());
    // The last argument, 1, asks for a transparent background, which the next check reads from the
    // context.
    font.SetTextFontColors(RGB(255, 0, 0), RGB(0, 0, 0), 1);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    SIZE size;
    font.MeasureFontText("日本", &size);
    EXPECT_GT(size.cx, 0);
    font.DrawFontText(0, 0, "日本");
    font.DeselectTextFont();
    EXPECT_EQ(font.GetContext(), nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before);
  }
  {
    TextFont font(kFaceGothic, 12, 0, kWeightNormal, 0, 0);
    font.SelectTextFont(dc);
  }  // destroyed while selected: the previous font is back
  // GDI does not delete a font while it is selected, so the destructor has to put the previous one
  // back first.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before);
  DeleteDC(dc);
}

// The running test program carries a version resource (version_info_test.rc).
TEST(VersionInfoWin32, FileVersionOfTheRunningProgram) {
  VersionInfo info(nullptr);
  ASSERT_TRUE(info.HasVersionBlock());
  EXPECT_STREQ(info.GetVersionString(4), "1.0.0.7");
  EXPECT_EQ(info.GetVersionString(12), nullptr);
}

TEST(VersionInfoWin32, AFileWithoutVersionResource) {
  char path[MAX_PATH];
  GetTempPathA(sizeof path, path);
  lstrcatA(path, "tav_noversion.txt");
  HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  // The file was opened with no sharing, so it must be closed before anything else can open it.
  CloseHandle(f);
  VersionInfo info(path);
  EXPECT_FALSE(info.HasVersionBlock());
  EXPECT_EQ(info.GetVersionString(4), nullptr);
  DeleteFileA(path);
}

}  // namespace
