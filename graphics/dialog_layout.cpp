// dialog_layout.cpp -- axis centring and the bounded dialog-template reader.
//
// Template layout (all little-endian, strings UTF-16): a header (DLGTEMPLATE, or DLGTEMPLATEEX
// when the second word is 0xFFFF), then the menu, class and title fields (each 0x0000 for none,
// 0xFFFF and an ordinal, or a zero-terminated string), a font block when DS_SETFONT (0x40) is
// in the style, then the items, each aligned to 4 bytes from the start of the template, each
// followed by its class and title fields and a counted block of creation data.
#include "graphics/dialog_layout.h"

int CenterAxisOrigin(int screen, int size) { return size > screen ? 0 : (screen - size) / 2; }

int CenterOverAxis(int ownerStart, int ownerSize, int size, int areaStart, int areaSize) {
  int start = ownerStart + (ownerSize - size) / 2;
  if (start + size > areaStart + areaSize) start = areaStart + areaSize - size;
  return start < areaStart ? areaStart : start;
}

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos;
  bool ok;

  bool Need(size_t n) {
    if (!ok || n > size || pos > size - n) ok = false;
    return ok;
  }
  unsigned Word() {
    if (!Need(2)) return 0;
    unsigned v = data[pos] | (data[pos + 1] << 8);
    pos += 2;
    return v;
  }
  int SignedWord() { return (int16_t)Word(); }
  uint32_t Dword() {
    unsigned lo = Word();
    unsigned hi = Word();
    return lo | ((uint32_t)hi << 16);
  }
  void Skip(size_t n) {
    if (Need(n)) pos += n;
  }
  void Align4() {
    size_t aligned = (pos + 3) & ~(size_t)3;
    if (aligned > size) {
      ok = false;
      return;
    }
    pos = aligned;
  }
  // A menu, class or title field: none, an ordinal, or a zero-terminated string.
  void SkipNameField() {
    unsigned first = Word();
    if (!ok || first == 0) return;
    if (first == 0xFFFF) {
      Word();
      return;
    }
    SkipString();
  }
  void SkipString() {
    while (ok && Word() != 0) {
    }
  }
};

const uint32_t kDsSetFont = 0x40;

}  // namespace

int ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplateLayout* out) {
  if (!data || !out) return 0;
  Reader r = {data, size, 0, true};
  bool extended = size >= 4 && data[2] == 0xFF && data[3] == 0xFF;
  uint32_t style;
  int count;
  if (extended) {
    r.Skip(4 + 4 + 4);  // version and signature, help id, extended style
    style = r.Dword();
  } else {
    style = r.Dword();
    r.Skip(4);  // extended style
  }
  count = (int)r.Word();
  out->x = r.SignedWord();
  out->y = r.SignedWord();
  out->cx = r.SignedWord();
  out->cy = r.SignedWord();
  r.SkipNameField();  // menu
  r.SkipNameField();  // class
  r.SkipString();     // title
  if (style & kDsSetFont) {
    r.Skip(2);                   // point size
    if (extended) r.Skip(2 + 2);  // weight, italic and charset
    r.SkipString();              // typeface
  }
  if (!r.ok || count > kMaxDialogTemplateItems) return 0;
  out->itemCount = 0;
  for (int i = 0; i < count; i++) {
    r.Align4();
    DialogTemplateItem item;
    if (extended) {
      r.Skip(4 + 4 + 4);  // help id, extended style, style
    } else {
      r.Skip(4 + 4);  // style, extended style
    }
    item.x = r.SignedWord();
    item.y = r.SignedWord();
    item.cx = r.SignedWord();
    item.cy = r.SignedWord();
    item.id = extended ? (int)r.Dword() : (int)r.Word();
    r.SkipNameField();  // class
    r.SkipNameField();  // title
    unsigned extra = r.Word();
    r.Skip(extra);
    if (!r.ok) return 0;
    out->items[out->itemCount++] = item;
  }
  return 1;
}
