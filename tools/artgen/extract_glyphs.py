#!/usr/bin/env python3
"""extract_glyphs.py -- rebuilds data/art/font12.txt, the 12-pixel glyphs tavartgen writes with.

The glyphs come from the public-domain Shinonome 12-dot gothic bitmap fonts (Debian package
xfonts-shinonome; pcf2bdf converts them): full-width characters from shnmk12 (JIS X 0208),
half-width katakana from shnm6x12r (JIS X 0201) and ASCII from shnm6x12a. Only the characters
of data/art/labels.txt, the ASCII printables and the half-width katakana are kept, so the
generator needs neither the package nor a font rasteriser.

Usage: extract_glyphs.py <repo>   (needs xfonts-shinonome, pcf2bdf)
"""
import gzip, os, subprocess, sys, tempfile

FONTS = "/usr/share/fonts/X11/misc"


def read_bdf(pcf_gz):
    with tempfile.TemporaryDirectory() as tmp:
        pcf = os.path.join(tmp, "f.pcf")
        with open(pcf, "wb") as out:
            out.write(gzip.open(pcf_gz).read())
        text = subprocess.run(["pcf2bdf", pcf], capture_output=True, check=True).stdout.decode("latin-1")
    glyphs, enc, rows, bbx, inbits = {}, None, [], None, False
    for line in text.splitlines():
        w = line.split()
        if not w:
            continue
        if w[0] == "ENCODING":
            enc = int(w[1])
        elif w[0] == "BBX":
            bbx = [int(v) for v in w[1:5]]
        elif w[0] == "BITMAP":
            inbits, rows = True, []
        elif w[0] == "ENDCHAR":
            inbits = False
            glyphs[enc] = (bbx, rows)
        elif inbits:
            rows.append(int(w[0], 16))
    return glyphs


def render(glyph, cell_w):
    (bw, bh, bx, by), rows = glyph
    # Cell of cell_w x 12 with the baseline 2 pixels above the bottom.
    grid = [["."] * cell_w for _ in range(12)]
    top = 12 - 2 - (by + bh)
    nbytes = (bw + 7) // 8
    for r, bits in enumerate(rows):
        for c in range(bw):
            if bits >> (nbytes * 8 - 1 - c) & 1:
                y, x = top + r, bx + c
                if 0 <= y < 12 and 0 <= x < cell_w:
                    grid[y][x] = "#"
    return ["".join(g) for g in grid]


def main():
    repo = sys.argv[1]
    chars = set()
    with open(os.path.join(repo, "data/art/labels.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\t" not in line:
                continue
            chars.update(line.rstrip("\n").split("\t", 1)[1])
    chars.update(chr(c) for c in range(0x20, 0x7F))
    chars.update(chr(c) for c in range(0xFF61, 0xFFA0))
    kanji = read_bdf(os.path.join(FONTS, "shnmk12.pcf.gz"))
    kana = read_bdf(os.path.join(FONTS, "shnm6x12r.pcf.gz"))
    ascii_ = read_bdf(os.path.join(FONTS, "shnm6x12a.pcf.gz"))
    out = ["# font12.txt -- 12-pixel glyphs for the pictures' labels, made by",
           "# tools/artgen/extract_glyphs.py from the public-domain Shinonome 12-dot gothic fonts.",
           "# A glyph: 'glyph U+XXXX width', then 12 rows ('#' ink, '.' blank), baseline at row 10.", ""]
    for ch in sorted(chars):
        cp = ord(ch)
        if cp < 0x80:
            g, w = ascii_.get(cp), 6
        elif 0xFF61 <= cp <= 0xFF9F:
            g, w = kana.get(cp - 0xFF61 + 0xA1), 6
        else:
            jis = ch.encode("iso2022_jp")  # ESC $ B hi lo ESC ( B
            code = jis[3] << 8 | jis[4]
            g, w = kanji.get(code), 12
        if g is None:
            sys.exit("no glyph for %r" % ch)
        out.append("glyph U+%04X %d" % (cp, w))
        out.extend(render(g, w))
    with open(os.path.join(repo, "data/art/font12.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


main()
