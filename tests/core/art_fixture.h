// art_fixture.h -- the pictures the art generator makes from the shipped sources, made once for
// every art test, and a lookup of one of them by its destination name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/core/test_support.h"
#include "tools/artgen/art_context.h"

// Every picture made from data/ (made on the first call; a failure is reported to the test).
inline const ArtContext& ShippedArt() {
  static std::unique_ptr<ArtContext> art;
  if (!art) {
    art.reset(new ArtContext);
    art->dataFolder = SourceFolder() + "/data";
    std::string error;
    EXPECT_EQ(1, MakeAllPictures(*art, &error)) << error;
  }
  return *art;
}

// The picture registered under a program-folder file name or a resource name; null if none.
inline const ArtFile* FindPicture(const std::string& name, ArtDestination where) {
  for (const ArtFile& f : ShippedArt().files)
    if (f.where == where && (where == kArtProgramFolder ? f.file == name : f.resource == name)) return &f;
  return nullptr;
}
