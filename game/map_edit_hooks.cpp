// map_edit_hooks.cpp -- the editor's hooks into MapData; all null by default.
#include "game/map_edit_hooks.h"

namespace {
MapEditHooks g_mapEditHooks = {};
}

void SetMapEditHooks(const MapEditHooks* hooks) { g_mapEditHooks = hooks ? *hooks : MapEditHooks{}; }
MapEditHooks* GetMapEditHooks() { return &g_mapEditHooks; }
