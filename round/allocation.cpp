// Placeholder until the real unit lands.
#include "round/allocation.h"
#include <stdexcept>
void AllocateMarket(GameState&, RoundFigures&, RandomSource&) { throw std::logic_error("not built yet"); }
