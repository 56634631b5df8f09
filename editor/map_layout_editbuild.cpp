// map_layout_editbuild.cpp -- the editor's layout of MapData: 255 place labels.
#include "editor/edit_map_buffer.h"
#include "game/map_data.h"

extern const MapBuildLayout kMapBuildLayout = {
    kEditorPlaceLabelCount,  // place labels
    kMapImageSizeEditor,     // 42,270-byte map image
    kTempMapSizeEditor,      // 99,870-byte temporary map
    2,                       // preview pictures: terrain, owners
    1,                       // the editor
    EditTakesMapFile,        // the preview's files: those the editor's Open takes
};
