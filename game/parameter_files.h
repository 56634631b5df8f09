// parameter_files.h -- the fixed catalogues read at start-up from the program folder: the
// production types "product.zrp", the weapon catalogue "WEAPON.PRM" and the think programs
// "THINKCMD.PRM".
#pragma once

#include "game/game_records.h"
#include "graphics/message_boxes.h"

enum {
  kWeaponFileSize = 16 + 255 * 65,       // 16,591: a FileHeader and 255 WeaponRecord
  kThinkCommandFileSize = 3 * 64 * 6,    // 1,152: no header
  kProductFileSize = 16 + 16 * 76,       // 1,232: a FileHeader and 16 ProductionType
  kProductTableBytes = 16 * 76,          // 1,216
  kProductShortFileError = 107,          // ShowErrorMessage number of a short "product.zrp"
};

extern const char kWeaponFileName[];        // "WEAPON.PRM"
extern const char kThinkCommandFileName[];  // "THINKCMD.PRM"
extern const char kProductFileName[];       // "product.zrp"

// Reads the production types, the weapon catalogue and the think programs of the program
// folder (graphics/program_folder.h) into their tables and binds the constant terrain table.
// A file that is short is taken as it is (the rest of its table keeps what it had); a missing
// one shows "Weapon Error" (caption "ERROR") and gives 0, and the start-up ends. Returns 1.
int LoadParameterFiles();
// Reads "product.zrp" into the ProductionTypeTable (ReadProductExp); 1/0.
int LoadProductionTypes();

// Reads the 16 production types of "product.zrp" (after its 16-byte header, which is not
// looked at) into `buffer` of 1,216 bytes. Cannot open: ShowErrorMessage("product.zrp", 101);
// read error: 102; both give 0. A file that ends early is taken as far as it goes and reported
// (error 107, "the file's size is wrong"); the types it does not reach have empty names and
// empty weapon lists (255). Returns 1.
int ReadProductExp(WindowRef owner, ProductionType* buffer);
// Writes the 16 production types into the existing "product.zrp" from byte 16 on, keeping its
// header and the rest of the file; the file is replaced in one step, so a failed write leaves
// it whole. Missing file: error 101; a failed write: 103; both give 0.
int WriteProductExp(WindowRef owner, const ProductionType* buffer);
