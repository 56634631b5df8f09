// machine_state.h -- the module state that one machine of a game keeps beside its tables, as a
// list of registered areas, so that several machines of a network game can run in one process.
//
// The program is one machine and only registers its areas (once, at static initialisation);
// nothing in it saves or loads them. Tests that play a network game of several machines in one
// process give each machine a MachineState and switch between them: LoadMachineState makes a
// machine's copy of every area live, SaveMachineState takes the live areas back into its copy.
// The game tables take part through the block pointers of game/game_tables.cpp, so a switch
// copies pointers and small records only, never the tables themselves.
#pragma once

#include <cstddef>

// Registers `size` bytes at `area` as per-machine state; returns 1 (for a static initialiser).
// An area is registered once, for the life of the process.
int RegisterMachineState(void* area, size_t size);

struct MachineState;
// A copy of every registered area as it is now (a machine that starts from the process's
// current state); never null.
MachineState* NewMachineState();
void DeleteMachineState(MachineState* state);
// Live areas -> the copy.
void SaveMachineState(MachineState* state);
// The copy -> live areas.
void LoadMachineState(const MachineState* state);
