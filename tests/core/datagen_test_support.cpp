// datagen_test_support.cpp -- helpers of the data generator's tests.
#include "tests/core/datagen_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "tools/datagen/source_text.h"

// The read is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value. A failed read marks the running test as failed, and the caller still gets whatever text
// holds.
std::string ReadShippedSource(const std::string& relative) {
  std::string text, error;
  EXPECT_TRUE(ReadSourceFile(SourceFolder() + "/data/" + relative, &text, &error)) << error;
  return text;
}

// Parsed on the first call and kept for the whole process. The pointer is set before parsing, so a
// failed parse is reported once, in the first test that asks, and later calls return the same
// object.
const WeaponCatalogue& ShippedWeapons() {
  static std::unique_ptr<WeaponCatalogue> catalogue;
  if (!catalogue) {
    catalogue.reset(new WeaponCatalogue);
    std::string error;
    EXPECT_TRUE(ParseWeaponCatalogue(ReadShippedSource("weapons.tsv"), "weapons.tsv", catalogue.get(), &error)) << error;
  }
  return *catalogue;
}

// Cached like the catalogue. Parsing it calls ShippedWeapons(), so the weapons are parsed first
// whatever order a test uses.
const ProductionTypeSet& ShippedProductionTypes() {
  static std::unique_ptr<ProductionTypeSet> types;
  if (!types) {
    types.reset(new ProductionTypeSet);
    std::string error;
    EXPECT_TRUE(ParseProductionTypes(ReadShippedSource("production_types.txt"), "production_types.txt",
                                     ShippedWeapons(), types.get(), &error))
        << error;
  }
  return *types;
}

// A new context for each run keeps one run's state out of the next, which the repeated runs of the
// determinism test need.
int RunGenerator(const std::string& dataFolder, const std::string& outFolder, std::string* error) {
  std::unique_ptr<DatagenContext> context(new DatagenContext);
  context->dataFolder = dataFolder;
  context->outFolder = outFolder;
  return RunDatagenModules(context.get(), error);
}

namespace {

// n separators give n + 1 parts, so "a\n" becomes "a" and "". Join then restores the text exactly,
// final newline included.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string Join(const std::vector<std::string>& parts, char separator) {
  std::string s;
  for (size_t i = 0; i < parts.size(); i++) s += (i ? std::string(1, separator) : "") + parts[i];
  return s;
}

}  // namespace

std::string ReplaceWeaponCell(const std::string& text, int index, const std::string& column, const std::string& value,
                              int* line) {
  std::vector<std::string> lines = SplitKeepingEmpty(text, '\n');
  int columnIndex = -1;
  *line = 0;
  for (size_t i = 0; i < lines.size(); i++) {
    if (lines[i].empty() || lines[i][0] == '#') continue;
    std::vector<std::string> cells = SplitKeepingEmpty(lines[i], '\t');
    if (columnIndex < 0) {
      for (size_t c = 0; c < cells.size(); c++)
        if (cells[c] == column) columnIndex = (int)c;
      if (columnIndex < 0) return text;
      continue;
    }
    // Compared as text, so index 7 matches "7" but not "07".
    if (cells[0] != std::to_string(index)) continue;
    cells[columnIndex] = value;
    lines[i] = Join(cells, '\t');
    *line = (int)i + 1;
    break;
  }
  return Join(lines, '\n');
}

std::string ReplaceLineStarting(const std::string& text, const std::string& prefix, const std::string& replacement,
                                int* line) {
  std::vector<std::string> lines = SplitKeepingEmpty(text, '\n');
  *line = 0;
  for (size_t i = 0; i < lines.size(); i++) {
    // A line shorter than the prefix compares unequal, so it needs no length check.
    if (lines[i].compare(0, prefix.size(), prefix) == 0) {
      lines[i] = replacement;
      *line = (int)i + 1;
      return Join(lines, '\n');
    }
  }
  return text;
}
