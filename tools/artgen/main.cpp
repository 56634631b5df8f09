// main.cpp -- tavartgen: draws every picture of the game and the editor from code and the
// readable parameters of data/art/, into the ready-to-run folder (files the programs open by
// name) and into the resource folder (bitmaps, icons and cursors compiled into the programs,
// with the scripts tavrin_pictures.rc and tavedit_pictures.rc and manifest.txt).
// Usage: tavartgen --data <data folder> --out <program folder> --rc <resource folder>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "tools/artgen/art_context.h"

int main(int argc, char** argv) {
  std::unique_ptr<ArtContext> art(new ArtContext);
  std::string out, rc;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--data") == 0) art->dataFolder = argv[i + 1];
    else if (strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    else if (strcmp(argv[i], "--rc") == 0) rc = argv[i + 1];
  }
  if (art->dataFolder.empty() || out.empty() || rc.empty() || argc != 7) {
    fprintf(stderr, "usage: tavartgen --data <data folder> --out <program folder> --rc <resource folder>\n");
    return 2;
  }
  std::string error;
  if (!MakeAllPictures(*art, &error) || !WriteAllPictures(*art, out, rc, &error)) {
    fprintf(stderr, "tavartgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
