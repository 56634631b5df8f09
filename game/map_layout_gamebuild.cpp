// map_layout_gamebuild.cpp -- the game's layout of MapData: 245 place labels.
#include "game/map_data.h"

extern const MapBuildLayout kMapBuildLayout = {
    kGamePlaceLabelCount,  // place labels
    kMapImageSizeGame,     // 41,870-byte map image
    kTempMapSizeGame,      // 99,470-byte temporary map
    3,                     // preview pictures: terrain, owners, parties
    0,                     // not the editor
    IsLoadableGameFile,    // the preview's files: those the map and saved-game loaders take
};
