// Placeholder until the real unit lands.
#include "round/decisions.h"
#include <stdexcept>
void SimulateDecisions(GameState&, RandomSource&) { throw std::logic_error("not built yet"); }
