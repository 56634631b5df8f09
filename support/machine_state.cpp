// machine_state.cpp -- the registered per-machine areas and the copies of them.
#include "support/machine_state.h"

#include <cstring>
#include <vector>

namespace {

struct Area {
  void* address;
  size_t size;
};

std::vector<Area>& Areas() {
  static std::vector<Area> areas;  // filled by static initialisers, so made on first use
  return areas;
}

}  // namespace

struct MachineState {
  std::vector<unsigned char> bytes;
};

int RegisterMachineState(void* area, size_t size) {
  if (area && size) Areas().push_back({area, size});
  return 1;
}

MachineState* NewMachineState() {
  MachineState* state = new MachineState;
  SaveMachineState(state);
  return state;
}

void DeleteMachineState(MachineState* state) { delete state; }

void SaveMachineState(MachineState* state) {
  if (!state) return;
  size_t total = 0;
  for (const Area& a : Areas()) total += a.size;
  state->bytes.resize(total);
  size_t at = 0;
  for (const Area& a : Areas()) {
    memcpy(state->bytes.data() + at, a.address, a.size);
    at += a.size;
  }
}

void LoadMachineState(const MachineState* state) {
  if (!state) return;
  size_t at = 0;
  for (const Area& a : Areas()) {
    if (at + a.size > state->bytes.size()) return;  // a copy made before a later registration
    memcpy(a.address, state->bytes.data() + at, a.size);
    at += a.size;
  }
}
