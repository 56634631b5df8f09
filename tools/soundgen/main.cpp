// main.cpp -- tavsoundgen: synthesises the game's WAV effects and writes its MIDI tunes from the
// scores of data/sound/, into the ready-to-run folder ("fire\" and "chime\" for the battle and
// turn sounds, the rest and the tunes in the program folder itself).
// Usage: tavsoundgen --data <data folder> --out <program folder>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/soundgen/sound_kit.h"

int main(int argc, char** argv) {
  SoundContext ctx;
  std::string out;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--data") == 0) ctx.dataFolder = argv[i + 1];
    else if (strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  if (ctx.dataFolder.empty() || out.empty() || argc != 5) {
    fprintf(stderr, "usage: tavsoundgen --data <data folder> --out <program folder>\n");
    return 2;
  }
  std::string error;
  if (!MakeAllSounds(ctx, &error) || !WriteAllSounds(ctx, out, &error)) {
    fprintf(stderr, "tavsoundgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
