// display_country.h -- the nation from whose side the game's windows show the game.
#pragma once

// 5 when no game is in progress; in a local game the current nation of the GameHeader; in a
// network game this machine's chosen nation (5 when it has chosen none).
int GetDisplayCountry();
