// art_overlays.cpp -- the map's marks and effects: the overlay sheet (8011), the building masks
// (8010), the sprite canvases (8012, 8013), the strength numbers (8020), the firing and
// explosion frames (147), the blast frames (8800, 8802, 8993, 8994) and the label picture
// backdrop "labelIn.bmp".
//
// Effect frames are copied with black as the transparent colour, so everything they show uses
// visible entries; their shapes come from fixed lobes (no random source), frame by frame.
#include <cmath>

#include "tools/artgen/art_kit.h"

namespace {

const double kPi = 3.14159265358979;

// A strength number cell (12 x 12): white digits on a dark plate.
void DrawStrengthCell(const ArtContext& art, ArtImage& image, int x, int y, int n) {
  const ArtPalette& p = art.palette;
  image.FillRect(x, y, 12, 12, p("outline"));
  image.FrameRect(x, y, 12, 12, p("ui.dark"));
  std::string text = std::to_string(n);
  if (n < 10) {
    art.font.DrawCentred(image, x, y, 12, 12, text, p("sys.white"));
  } else {
    // Two digits in 12 pixels: the narrow "1" moved in against the "0".
    art.font.Draw(image, x, y, "1", p("sys.white"));
    art.font.Draw(image, x + 5, y, "0", p("sys.white"));
  }
}

void DrawCrosshair(const ArtContext& art, ArtImage& image, int x, int y, int w, uint8_t c, int ring) {
  const ArtPalette& p = art.palette;
  ArtImage mark(w, w, 0);
  double m = w / 2.0, r = w * 0.3;
  if (ring) {
    mark.FillEllipse(m, m, r + (w >= 32 ? 1.5 : 1), r + (w >= 32 ? 1.5 : 1), c);
    mark.FillEllipse(m, m, r - (w >= 32 ? 0.5 : 0), r - (w >= 32 ? 0.5 : 0), 0);
  }
  int arm = w >= 32 ? 6 : 3, t = w >= 32 ? 2 : 1;
  int c0 = w / 2 - t / 2 - (t == 1 ? 0 : 0);
  mark.FillRect(c0, 2, t, arm, c);
  mark.FillRect(c0, w - 2 - arm, t, arm, c);
  mark.FillRect(2, c0, arm, t, c);
  mark.FillRect(w - 2 - arm, c0, arm, t, c);
  mark.Set(w / 2, w / 2, c);
  mark.Outline(p("outline"));
  image.Blit(mark, 0, 0, w, w, x, y);
}

void PaintOverlaySheet(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage sheet(136, 76, 0);
  for (int n = 1; n <= 10; n++) DrawStrengthCell(art, sheet, 12 * (n - 1), 0, n);
  // Cargo mark: a small downward triangle at the hex's top.
  ArtImage cargo(16, 12, 0);
  cargo.FillPolygon({{3, 2}, {13, 2}, {8, 9}}, p("rank.fill"));
  cargo.FillPolygon({{3, 2}, {13, 2}, {12.3, 3}, {3.7, 3}}, p("sys.white"));
  cargo.Outline(p("outline"));
  sheet.Blit(cargo, 0, 0, 16, 12, 120, 0);
  DrawCrosshair(art, sheet, 0, 12, 32, p("mark.attack"), 1);
  DrawCrosshair(art, sheet, 64, 12, 16, p("mark.attack"), 1);
  DrawCrosshair(art, sheet, 32, 12, 32, p("mark.cursor"), 0);
  DrawCrosshair(art, sheet, 80, 12, 16, p("mark.cursor"), 0);
  for (int w : {32, 16}) {
    int rangeX = w == 32 ? 0 : 32, fogX = w == 32 ? 56 : 120, maskX = w == 32 ? 88 : 120, maskY = w == 32 ? 44 : 60;
    // Movement range: the hex's rim in the range colour.
    ArtImage edge = MakeHexEdge(w), shape = MakeHexShape(w);
    for (int y = 0; y < w; y++)
      for (int x = 0; x < w; x++)
        if (edge.Get(x, y)) sheet.Set(rangeX + x, 44 + y, p("mark.range"));
    // Fog: a checker of near-black dots inside the hex on white (the fog's key), white outside.
    for (int y = 0; y < w; y++)
      for (int x = 0; x < w; x++)
        sheet.Set(fogX + x, 44 + y, shape.Get(x, y) && (x + y) % 2 == 0 ? p("outline") : p("sys.white"));
    // Hex mask: 255 inside, 0 outside.
    for (int y = 0; y < w; y++)
      for (int x = 0; x < w; x++) sheet.Set(maskX + x, maskY + y, shape.Get(x, y) ? 255 : 0);
  }
  art.AddBitmap("b8011.bmp", kArtGameResource, "8011", sheet, 0, "overlay sheet: strength, cargo, attack, marker, range, fog, hex mask");
}

void PaintBuildingMasks(ArtContext& art) {
  // Hex masks in the owners' colours: neutral, BLUE, RED, GREEN, YELLOW, neutral (owner 5) and
  // white, at 32 pixels on the top row and at 16 pixels below.
  ArtImage sheet(224, 48, 0);
  for (int i = 0; i < 7; i++) {
    uint8_t c = i == 6 ? art.palette("sys.white") : GetOwnerShades(art, i).body;
    for (int w : {32, 16}) {
      ArtImage shape = MakeHexShape(w);
      int x0 = w == 32 ? i * 32 : i * 16, y0 = w == 32 ? 0 : 32;
      for (int y = 0; y < w; y++)
        for (int x = 0; x < w; x++)
          if (shape.Get(x, y)) sheet.Set(x0 + x, y0 + y, c);
    }
  }
  art.AddBitmap("b8010.bmp", kArtGameResource, "8010", sheet, 0, "building masks in owner colours");
}

// A burst of `lobes` tongues around (cx, cy): radius r, tongues reaching r * (1 + bulge).
void Burst(ArtImage& image, double cx, double cy, double r, double bulge, int lobes, double turn, uint8_t c) {
  std::vector<ArtPoint> pts;
  for (int i = 0; i < lobes * 4; i++) {
    double a = 2 * kPi * i / (lobes * 4) + turn;
    double k = 1 + bulge * (i % 4 == 0 ? 1 : i % 4 == 2 ? -0.3 : 0.35);
    pts.push_back({cx + std::cos(a) * r * k, cy + std::sin(a) * r * k});
  }
  image.FillPolygon(pts, c);
}

// Firing frame f (0-7) of size w: a muzzle flash that grows, then smoke that thins out.
ArtImage DrawFiringFrame(const ArtContext& art, int f, int w) {
  const ArtPalette& p = art.palette;
  ArtImage frame(w, w, 0);
  double s = w / 32.0, c = w / 2.0;
  const double flash[8] = {4, 8, 11, 9, 0, 0, 0, 0};
  const double smoke[8] = {0, 0, 5, 7, 9, 10, 9, 7};
  if (smoke[f] > 0) {
    uint8_t sc = f < 6 ? p("smoke.1") : p("smoke.2");
    for (int i = 0; i < 3; i++) {
      double a = i * 2.1 + f * 0.3;
      double rr = smoke[f] * s * (0.55 + 0.1 * i);
      double ox = c + std::cos(a) * smoke[f] * 0.45 * s - f * 0.6 * s, oy = c + std::sin(a) * smoke[f] * 0.4 * s - f * 0.5 * s;
      frame.FillEllipse(ox, oy, rr, rr * 0.85, sc);
    }
    if (f >= 6) {  // thinning: every other pixel goes
      for (int y = 0; y < w; y++)
        for (int x = 0; x < w; x++)
          if ((x + y + f) % 2) frame.Set(x, y, 0);
    }
  }
  if (flash[f] > 0) {
    Burst(frame, c, c, flash[f] * s, 0.6, 5, f * 0.4, p("fire.2"));
    Burst(frame, c, c, flash[f] * 0.65 * s, 0.5, 5, f * 0.4 + 0.3, p("fire.1"));
    frame.FillEllipse(c, c, flash[f] * 0.3 * s + 0.6, flash[f] * 0.3 * s + 0.6, p("fire.0"));
  }
  return frame;
}

// Explosion frame f (0-7): a fireball that swells, darkens and turns to smoke.
ArtImage DrawExplosionFrame(const ArtContext& art, int f, int w) {
  const ArtPalette& p = art.palette;
  ArtImage frame(w, w, 0);
  double s = w / 32.0, c = w / 2.0;
  const double ball[8] = {4, 8, 11, 13, 13, 12, 0, 0};
  const double smoke[8] = {0, 0, 0, 8, 11, 13, 13, 12};
  if (smoke[f] > 0) {
    uint8_t sc = f < 6 ? p("smoke.2") : p("smoke.1");
    for (int i = 0; i < 4; i++) {
      double a = i * kPi / 2 + 0.4;
      frame.FillEllipse(c + std::cos(a) * smoke[f] * 0.4 * s, c + std::sin(a) * smoke[f] * 0.35 * s - (f - 3) * s,
                        smoke[f] * 0.55 * s, smoke[f] * 0.5 * s, sc);
    }
    if (f == 7) {
      for (int y = 0; y < w; y++)
        for (int x = 0; x < w; x++)
          if ((x + y) % 2) frame.Set(x, y, 0);
    }
  }
  if (ball[f] > 0) {
    double r = ball[f] * s;
    uint8_t outer = f >= 4 ? p("fire.4") : p("fire.3");
    Burst(frame, c, c, r, 0.35, 7, f * 0.5, outer);
    Burst(frame, c, c, r * 0.75, 0.3, 7, f * 0.5 + 0.2, p("fire.2"));
    if (f < 5) Burst(frame, c - r * 0.1, c - r * 0.1, r * 0.45, 0.25, 6, f * 0.3, p("fire.1"));
    if (f < 3) frame.FillEllipse(c - r * 0.15, c - r * 0.15, r * 0.25 + 0.5, r * 0.25 + 0.5, p("fire.0"));
  }
  return frame;
}

// Blast frame f (0-8) over land (earth thrown up with fire) or water (a white column).
ArtImage DrawBlastFrame(const ArtContext& art, int f, int w, int water) {
  const ArtPalette& p = art.palette;
  ArtImage frame(w, w, 0);
  double s = w / 32.0, c = w / 2.0;
  const double size[9] = {3, 6, 9, 12, 13, 13, 12, 10, 7};
  double r = size[f] * s;
  if (water) {
    // A column of spray rising from a ring of foam, falling back in the last frames.
    double height = (f < 5 ? size[f] * 1.6 : size[f] * 1.3) * s;
    frame.FillEllipse(c, c + 8 * s, r * 1.1, r * 0.35 + 0.5, p("water.foam"));
    for (int i = -2; i <= 2; i++) {
      double x = c + i * r * 0.3, top = c + 8 * s - height * (1 - std::abs(i) * 0.25);
      frame.FillPolygon({{x - r * 0.16 - 0.5, c + 8 * s}, {x, top}, {x + r * 0.16 + 0.5, c + 8 * s}}, i == 0 ? p("sys.white") : p("splash.1"));
    }
    if (f >= 6) {
      for (int y = 0; y < w; y++)
        for (int x = 0; x < w; x++)
          if ((x + y + f) % 2 && frame.Get(x, y) != p("water.foam")) frame.Set(x, y, 0);
    }
  } else {
    frame.FillEllipse(c, c + 6 * s, r * 1.1, r * 0.4 + 0.5, p("waste.3"));
    Burst(frame, c, c + 1 * s, r * 0.9, 0.45, 6, f * 0.45, f < 6 ? p("fire.3") : p("smoke.2"));
    if (f < 7) Burst(frame, c, c + 1 * s, r * 0.6, 0.35, 6, f * 0.45 + 0.25, f < 5 ? p("fire.1") : p("fire.2"));
    if (f < 3) frame.FillEllipse(c, c, r * 0.3 + 0.5, r * 0.3 + 0.5, p("fire.0"));
    // Clods of earth thrown outwards.
    for (int i = 0; i < 5 && f >= 2; i++) {
      double a = -kPi * (0.15 + 0.175 * i);
      double d = r * (0.9 + 0.1 * f);
      frame.FillEllipse(c + std::cos(a) * d, c + 1 * s + std::sin(a) * d, 1.0 * s + 0.3, 1.0 * s + 0.3, p("waste.4"));
    }
  }
  return frame;
}

void PaintEffects(ArtContext& art) {
  ArtImage sheet(256, 80, 0);
  for (int f = 0; f < 8; f++) {
    sheet.Blit(DrawFiringFrame(art, f, 32), 0, 0, 32, 32, 32 * f, 0, 0);
    sheet.Blit(DrawExplosionFrame(art, f, 32), 0, 0, 32, 32, 32 * f, 32, 0);
    sheet.Blit(DrawFiringFrame(art, f, 16), 0, 0, 16, 16, 16 * f, 64, 0);
    sheet.Blit(DrawExplosionFrame(art, f, 16), 0, 0, 16, 16, 128 + 16 * f, 64, 0);
  }
  art.AddBitmap("b147.bmp", kArtGameResource, "147", sheet, 0, "firing and explosion frames at 32 and 16 pixels");
  struct Blast {
    const char* file;
    const char* resource;
    int w;
    int water;
  };
  const Blast blasts[4] = {{"b8800.bmp", "8800", 32, 0}, {"b8802.bmp", "8802", 32, 1}, {"b8994.bmp", "8994", 16, 0}, {"b8993.bmp", "8993", 16, 1}};
  for (const Blast& b : blasts) {
    ArtImage strip(9 * b.w, b.w, 0);
    for (int f = 0; f < 9; f++) strip.Blit(DrawBlastFrame(art, f, b.w, b.water), 0, 0, b.w, b.w, f * b.w, 0, 0);
    art.AddBitmap(b.file, kArtGameResource, b.resource, strip, 0, b.water ? "blast frames over water" : "blast frames over land");
  }
}

void PaintCanvasesAndDigits(ArtContext& art) {
  art.AddBitmap("b8012.bmp", kArtGameResource, "8012", ArtImage(32, 32, 0), 0, "32-pixel sprite canvas (game palette)");
  art.AddBitmap("b8013.bmp", kArtGameResource, "8013", ArtImage(16, 16, 0), 0, "16-pixel sprite canvas (game palette)");
  ArtImage digits(120, 12, 0);
  for (int n = 1; n <= 10; n++) DrawStrengthCell(art, digits, 12 * (n - 1), 0, n);
  art.AddBitmap("b8020.bmp", kArtGameResource, "8020", digits, -1, "strength numbers 1-10");
}

// The backdrop of a unit label's picture: a hex plate on which the unit icon stands.
void PaintLabelBackdrop(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage plate(32, 32, 0);
  ArtImage shape = MakeHexShape(32), edge = MakeHexEdge(32);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++)
      if (shape.Get(x, y)) plate.Set(x, y, edge.Get(x, y) ? p("ui.dark") : (x + y < 28 ? p("ui.light") : p("panel")));
  art.AddBitmap("labelIn.bmp", kArtProgramFolder, "", plate, 0, "backdrop of a unit label's picture");
}

}  // namespace

void PaintOverlays(ArtContext& art) {
  PaintOverlaySheet(art);
  PaintBuildingMasks(art);
  PaintCanvasesAndDigits(art);
  PaintEffects(art);
  PaintLabelBackdrop(art);
}
