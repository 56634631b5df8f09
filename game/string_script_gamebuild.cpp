// string_script_gamebuild.cpp -- the game's string-table script, read by the native build.
#include "graphics/string_table.h"

extern const char kStringTableScript[] = "resources/tavrin_strings.rc";
