// string_script_editbuild.cpp -- the editor's string-table script, read by the native build.
#include "graphics/string_table.h"

extern const char kStringTableScript[] = "resources/tavedit_strings.rc";
