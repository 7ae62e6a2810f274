// Placeholder until the real unit lands.
#include "game/initialization.h"
#include <stdexcept>
void InitializeMarket(GameState&, Operator&) { throw std::logic_error("not built yet"); }
