// display_country.cpp -- the nation from whose side the game's windows show the game.
#include "display/display_country.h"

#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "network/play_mode.h"

int GetDisplayCountry() {
  if (!GetGameInProgress()) return 5;
  if (IsLocalGame()) return GetGameHeader()->nationInCharge;
  int index = GetLocalPlayerNationIndex();
  return index >= 0 && index < 4 ? index + 1 : 5;
}
