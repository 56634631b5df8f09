// datagen_test_support.h -- helpers of the data generator's tests: the shipped sources, a
// generator run into a temporary folder, and edits of single cells and lines of a source.
#pragma once

#include <memory>
#include <string>

#include "tests/core/test_support.h"
#include "tools/datagen/datagen_modules.h"

// The text of a shipped source, data/<relative>.
std::string ReadShippedSource(const std::string& relative);

// The weapon catalogue and production types parsed from the shipped sources (asserts success).
const WeaponCatalogue& ShippedWeapons();
const ProductionTypeSet& ShippedProductionTypes();

// Runs every generator module from `dataFolder` into `outFolder`; returns 1 or 0 with `error`.
int RunGenerator(const std::string& dataFolder, const std::string& outFolder, std::string* error);

// The weapons.tsv text with the cell of weapon `index` in `column` replaced by `value`; the
// line number of that row goes to `line`.
std::string ReplaceWeaponCell(const std::string& text, int index, const std::string& column, const std::string& value,
                              int* line);

// The text with its first line that begins with `prefix` replaced by `replacement`; the
// 1-based line number goes to `line` (0 when no line matched and the text is unchanged).
std::string ReplaceLineStarting(const std::string& text, const std::string& prefix, const std::string& replacement,
                                int* line);
