// main.cpp -- tavdatagen: turns the readable sources of data/ into the game's data files in
// the ready-to-run folder.  Usage: tavdatagen --data <data folder> --out <program folder>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "tools/datagen/datagen_modules.h"

int main(int argc, char** argv) {
  std::unique_ptr<DatagenContext> context(new DatagenContext);
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--data") == 0) context->dataFolder = argv[i + 1];
    else if (strcmp(argv[i], "--out") == 0) context->outFolder = argv[i + 1];
  }
  if (context->dataFolder.empty() || context->outFolder.empty() || argc != 5) {
    fprintf(stderr, "usage: tavdatagen --data <data folder> --out <program folder>\n");
    return 2;
  }
  std::string error;
  if (!RunDatagenModules(context.get(), &error)) {
    fprintf(stderr, "tavdatagen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
