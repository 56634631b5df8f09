// text_font_win32.cpp -- the font object: a Shift-JIS font selected into a context for drawing.
#include "support/text_font_win32.h"

#include <cstring>

// Turns a face kind, height, angle and weight into a GDI font and draws with it through a held
// device context. CreateTextFont builds the font, SelectTextFont puts it into a context, and
// colouring, measuring and drawing do nothing to a context until then. DeselectTextFont belongs
// before the caller releases the context, because the object keeps only the handle; the font
// itself lives on and can be selected again.
const char* GetTextFontFaceName(int faceKind) {
  switch (faceKind) {
    case kFaceMincho: return "ＭＳ 明朝";
    case kFaceGothic: return "ＭＳ ゴシック";
    case kFaceHeiseiMincho: return "ＤＦ平成明朝体W7";
    default: return "";
  }
}

void BuildTextFontDescription(int faceKind, int height, int angle, int weightKind, int italic, int underline,
                              LOGFONTA* out) {
  memset(out, 0, sizeof *out);
  lstrcpynA(out->lfFaceName, GetTextFontFaceName(faceKind), LF_FACESIZE);
  out->lfCharSet = SHIFTJIS_CHARSET;                 // 128
  out->lfOutPrecision = OUT_TT_PRECIS;              // 4
  out->lfPitchAndFamily = FF_MODERN | FIXED_PITCH;  // 0x31
  out->lfWidth = 0;
  // A positive height asks GDI for the cell height, a negative one for the character height.
  out->lfHeight = height;
  out->lfWeight = weightKind == kWeightNormal ? FW_NORMAL : weightKind == kWeightBold ? FW_BOLD : 0;
  // An angle of 90 becomes 900, text running upwards.
  out->lfEscapement = angle * 10;  // tenths of a degree
  out->lfOrientation = 0;
  out->lfItalic = (BYTE)italic;
  out->lfUnderline = (BYTE)underline;
}

TextFont::TextFont(int faceKind, int height, int angle, int weightKind, int italic, int underline) {
  font_ = nullptr;
  previous_ = nullptr;
  dc_ = nullptr;
  selected_ = 0;
  surface_ = nullptr;
  CreateTextFont(faceKind, height, angle, weightKind, italic, underline);
}

TextFont::~TextFont() { DestroyTextFont(); }

int TextFont::CreateTextFont(int faceKind, int height, int angle, int weightKind, int italic, int underline) {
  faceKind_ = faceKind;
  height_ = height;
  angle_ = angle;
  weightKind_ = weightKind;
  italic_ = italic;
  underline_ = underline;
  LOGFONTA description;
  BuildTextFontDescription(faceKind, height, angle, weightKind, italic, underline, &description);
  font_ = CreateFontIndirectA(&description);
  return 1;
}

void TextFont::SelectTextFont(HDC dc) {
  selected_ = 1;
  dc_ = dc;
  // Without a font nothing is selected and previous_ stays null, so deselecting later leaves the
  // context's own font alone.
  if (dc_ && font_) previous_ = static_cast<HFONT>(SelectObject(dc_, font_));
}

void TextFont::SetTextFontColors(COLORREF text, COLORREF background, int transparent) {
  if (!dc_) return;
  SetTextColor(dc_, text);
  SetBkColor(dc_, background);
  if (transparent) SetBkMode(dc_, TRANSPARENT);
}

void TextFont::MeasureFontText(const char* text, SIZE* size) {
  size->cx = size->cy = 0;
  // The length is in bytes, as the ANSI text calls expect, so a two-byte character counts as 2.
  if (dc_ && text) GetTextExtentPoint32A(dc_, text, lstrlenA(text), size);
}

void TextFont::DrawFontText(int x, int y, const char* text) {
  if (dc_ && text) TextOutA(dc_, x, y, text, lstrlenA(text));
}

void TextFont::DeselectTextFont() {
  if (dc_ && previous_ && selected_) SelectObject(dc_, previous_);
  dc_ = nullptr;
  previous_ = nullptr;
  selected_ = 0;
}

void TextFont::DestroyTextFont() {
  // The old font goes back first, because a font must not be deleted while it is selected into a
  // context. After DeselectTextFont dc_ is null and this step is skipped.
  if (dc_ && previous_) SelectObject(dc_, previous_);
  dc_ = nullptr;
  previous_ = nullptr;
  selected_ = 0;
  if (font_) DeleteObject(font_);
  font_ = nullptr;
}
