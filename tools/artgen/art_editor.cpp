// art_editor.cpp -- the map editor's sheets ("terares.bmp" and "terare16.bmp" in the editor's
// own layout, "Edittera.bmp") and the mark and mask sheets both programs load ("Zrmark8.bmp",
// "Teramsk8.bmp").
//
// The editor's terrain sheet, cell (column, row) of w x w: row 0 the outline-preview marker and
// terrains 1-6; row 1 river, sea, shallows, the road pen, the old codes 16 and 17; rows 2-6 the
// buildings (capital, city, air base, army base, naval base) of owners 1-5; row 7 one road arm
// per road bit (north-east, east, south-east, north-west, west, south-west).
#include <cmath>

#include "tools/artgen/art_kit.h"

namespace {

// Road bit i of a map cell -> the weight direction (W 0, SW 1, SE 2, E 3, NE 4, NW 5).
const int kRoadBitDirection[6] = {4, 3, 2, 5, 0, 1};

// The outline-preview marker: a hex hatched in the marker colour.
ArtImage DrawMarkerHex(const ArtContext& art, int w, uint8_t background) {
  const ArtPalette& p = art.palette;
  ArtImage t(w, w, background);
  ArtImage shape = MakeHexShape(w), edge = MakeHexEdge(w);
  for (int y = 0; y < w; y++)
    for (int x = 0; x < w; x++) {
      if (!shape.Get(x, y)) continue;
      if (edge.Get(x, y)) t.Set(x, y, p("outline"));
      else if ((x + y) % 4 == 0) t.Set(x, y, p("mark.cursor"));
    }
  return t;
}

// An old map code the editor still shows: a grey hex with a question mark.
ArtImage DrawOldCode(const ArtContext& art, int w, int code) {
  const ArtPalette& p = art.palette;
  ArtImage t = DrawTerrainTile(art, 1, w);
  ArtImage shape = MakeHexShape(w);
  for (int y = 0; y < w; y++)
    for (int x = 0; x < w; x++)
      if (shape.Get(x, y) && (x + y) % 2) t.Set(x, y, p("neutral.2"));
  if (code == 17) t.Paste(DrawRoadPiece(art, 1 | 8, 0, w), 0, 0);
  if (w >= 32) art.font.DrawCentred(t, 0, 0, w, w, "?", p("outline"));
  return t;
}

void PaintEditorTerrainSheet(ArtContext& art, int w) {
  ArtImage sheet(7 * w, 8 * w, 0);
  auto put = [&](const ArtImage& tile, int c, int r) { sheet.Blit(tile, 0, 0, w, w, c * w, r * w, 0); };
  put(DrawMarkerHex(art, w, 0), 0, 0);
  for (int t = 1; t <= 6; t++) put(DrawTerrainTile(art, t, w), t, 0);
  ArtImage river = DrawTerrainTile(art, 1, w);
  river.Paste(DrawRoadPiece(art, 2 | 16, 1, w), 0, 0);
  put(river, 0, 1);
  put(DrawTerrainTile(art, 8, w), 1, 1);
  put(DrawTerrainTile(art, 9, w), 2, 1);
  ArtImage road = DrawTerrainTile(art, 1, w);
  road.Paste(DrawRoadPiece(art, 1 | 8, 0, w), 0, 0);
  put(road, 3, 1);
  put(DrawOldCode(art, w, 16), 4, 1);
  put(DrawOldCode(art, w, 17), 5, 1);
  // Buildings in the editor's kind order: capital, city, air base, army base, naval base.
  const int kind[5] = {0, 4, 1, 2, 3};
  for (int owner = 1; owner <= 5; owner++)
    for (int c = 0; c < 5; c++) put(DrawBuildingTile(art, kind[c], owner, w, -1), c, owner + 1);
  for (int bit = 0; bit < 6; bit++) put(DrawRoadPiece(art, 1 << kRoadBitDirection[bit], 0, w), bit, 7);
  art.AddBitmap(w == 32 ? "e_terares.bmp" : "e_terare16.bmp", kArtEditResource, w == 32 ? "TERARES.BMP" : "TERARE16.BMP", sheet, 0,
                "editor terrain sheet (editor layout)");
}

// Edge pieces of the overlay codes: code = set * 24 - 23 + place; places 0-5 one edge (north-east,
// east, south-east, south-west, west, north-west), 6-11 two neighbouring edges, 12-23 a corner.
ArtImage DrawEdgePiece(const ArtContext& art, int set, int place) {
  const ArtPalette& p = art.palette;
  const char* colour[7] = {"", "plain.2", "desert.2", "waste.2", "forest.2", "mount.2", "sea.2"};
  const int placeDirection[6] = {4, 3, 2, 1, 0, 5};  // weight directions of places 0-5
  ArtImage piece(32, 32, 0);
  ArtImage shape = MakeHexShape(32);
  std::vector<int> edges;
  if (place < 6) edges = {placeDirection[place]};
  else if (place < 12) edges = {placeDirection[place - 6], placeDirection[(place - 5) % 6]};
  ArtPoint c = GetHexCentre();
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      if (!shape.Get(x, y)) continue;
      for (int d : edges) {
        ArtPoint m = GetHexEdgeMidpoint(d);
        double dx = c.x - m.x, dy = c.y - m.y, len = std::sqrt(dx * dx + dy * dy);
        double depth = ((x + 0.5 - m.x) * dx + (y + 0.5 - m.y) * dy) / len;
        double along = ((x + 0.5 - m.x) * -dy + (y + 0.5 - m.y) * dx) / len;
        // A strip along the edge with a ragged inner border: the neighbour's ground reaching in.
        double reach = 4 + 1.5 * std::sin(along * 1.3);
        if (depth < reach && std::fabs(along) < 8.5) piece.Set(x, y, p(colour[set]));
      }
      if (place >= 12) {
        // A corner: the vertex between places (place - 12) % 6 and the next.
        int k = (place - 12) % 6;
        ArtPoint a = GetHexEdgeMidpoint(placeDirection[k]), b = GetHexEdgeMidpoint(placeDirection[(k + 1) % 6]);
        // The hex's vertex between the two edges lies 2/3 of the way from the centre to the
        // sum of the midpoints' offsets.
        double vx = c.x + (a.x + b.x - 2 * c.x) * 2 / 3, vy = c.y + (a.y + b.y - 2 * c.y) * 2 / 3;
        double r = place < 18 ? 5 : 3;
        if ((x + 0.5 - vx) * (x + 0.5 - vx) + (y + 0.5 - vy) * (y + 0.5 - vy) < r * r) piece.Set(x, y, p(colour[set]));
      }
    }
  return piece;
}

void PaintEdittera(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage sheet(384, 544, 0);
  auto cell = [&](int code) { return ArtPoint{(double)(((code - 1) % 12) * 32), (double)(((code - 1) / 12) * 32)}; };
  for (int set = 1; set <= 6; set++)
    for (int place = 0; place < 24; place++) {
      ArtPoint at = cell(set * 24 - 23 + place);
      sheet.Blit(DrawEdgePiece(art, set, place), 0, 0, 32, 32, (int)at.x, (int)at.y, 0);
    }
  // Special marks 145-167: small peaks and ridges (145-150, 157-161 go on mountains), rocks and trees.
  for (int code = 145; code <= 167; code++) {
    ArtImage mark(32, 32, 0);
    int i = code - 145;
    double x = 8 + (i * 7) % 16, y = 20 + (i * 5) % 8;
    if ((code <= 150) || (code >= 157 && code <= 161)) {
      mark.FillPolygon({{x - 6, y}, {x, y - 9}, {x + 6, y}}, p("mount.3"));
      mark.FillPolygon({{x - 6, y}, {x, y - 9}, {x - 1, y}}, p("mount.1"));
      mark.FillPolygon({{x - 2, y - 6}, {x, y - 9}, {x + 2, y - 6}}, p("mount.snow"));
    } else if (i % 2) {
      mark.FillEllipse(x, y - 3, 4, 3.5, p("forest.2"));
      mark.FillEllipse(x - 1, y - 4, 1.6, 1.4, p("forest.1"));
    } else {
      mark.FillEllipse(x, y, 3, 2, p("waste.4"));
      mark.Set((int)x - 1, (int)y - 1, p("waste.1"));
    }
    mark.CutToShape(MakeHexShape(32));
    ArtPoint at = cell(code);
    sheet.Blit(mark, 0, 0, 32, 32, (int)at.x, (int)at.y, 0);
  }
  // Building-mask pictures 181-189.
  for (int code = 181; code <= 189; code++) {
    ArtImage shape = MakeHexShape(32);
    OwnerShades o = GetOwnerShades(art, (code - 181) % 6);
    ArtPoint at = cell(code);
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++)
        if (shape.Get(x, y) && (x + y) % 2) sheet.Set((int)at.x + x, (int)at.y + y, o.body);
  }
  // Codes 190-204 are drawn with key 255: white background; naval-base piers at 190, 192, ..., 198
  // for owners 1-5.
  for (int code = 190; code <= 204; code++) {
    ArtPoint at = cell(code);
    sheet.FillRect((int)at.x, (int)at.y, 32, 32, 255);
    if (code % 2 == 0 && code <= 198) {
      OwnerShades o = GetOwnerShades(art, (code - 190) / 2 + 1);
      sheet.FillRect((int)at.x + 2, (int)at.y + 14, 12, 4, p("bld.wood"));
      sheet.FillRect((int)at.x + 4, (int)at.y + 10, 6, 4, o.body);
      sheet.FrameRect((int)at.x + 4, (int)at.y + 10, 6, 4, p("outline"));
    }
  }
  art.AddBitmap("e_edittera.bmp", kArtEditResource, "EDITTERA.BMP", sheet, 0, "editor overlay codes and palette pictures");
}

void PaintMarkSheets(ArtContext& art) {
  const ArtPalette& p = art.palette;
  // Zrmark8: hex frames at (0, 0) 32 and (32, 0) 16 (key 0); markers at (80, 0) 32 and (144, 0) 16
  // and hex masks at (112, 0) 32 and (144, 16) 16 (key 255: 255 inside, 0 outside the mask).
  ArtImage marks(160, 32, 0);
  for (int w : {32, 16}) {
    ArtImage frame(w, w, 0);
    DrawHexFrame(art, frame);
    ArtImage edge = MakeHexEdge(w);
    for (int y = 0; y < w; y++)
      for (int x = 0; x < w; x++)
        if (edge.Get(x, y)) frame.Set(x, y, p("ui.dark"));
    marks.Blit(frame, 0, 0, w, w, w == 32 ? 0 : 32, 0, 0);
    marks.Blit(DrawMarkerHex(art, w, 255), 0, 0, w, w, w == 32 ? 80 : 144, 0, 0);
    ArtImage shape = MakeHexShape(w);
    for (int y = 0; y < w; y++)
      for (int x = 0; x < w; x++) marks.Set((w == 32 ? 112 : 144) + x, (w == 32 ? 0 : 16) + y, shape.Get(x, y) ? 255 : 0);
  }
  ArtImage masks(48, 32, 0);
  for (int w : {32, 16}) {
    ArtImage shape = MakeHexShape(w);
    for (int y = 0; y < w; y++)
      for (int x = 0; x < w; x++) masks.Set((w == 32 ? 0 : 32) + x, y, shape.Get(x, y) ? 255 : 0);
  }
  art.AddBitmap("Zrmark8.bmp", kArtProgramFolder, "", marks, 0, "hex frames, markers and hex-shape masks");
  art.AddBitmap("Teramsk8.bmp", kArtProgramFolder, "", masks, 0, "hex masks at 32 and 16 pixels");
  art.AddBitmap("e_zrmark8.bmp", kArtEditResource, "ZRMARK8.BMP", marks, 0, "hex frames, markers and hex-shape masks");
  art.AddBitmap("e_teramsk8.bmp", kArtEditResource, "TERAMSK8.BMP", masks, 0, "hex masks at 32 and 16 pixels");
}

}  // namespace

void PaintEditorSheets(ArtContext& art) {
  PaintEditorTerrainSheet(art, 32);
  PaintEditorTerrainSheet(art, 16);
  PaintEdittera(art);
  PaintMarkSheets(art);
}
