// Placeholder until the real unit lands.
#include "round/round_driver.h"
#include <stdexcept>
void ReadStudentsDisks(GameState&, Operator&, RandomSource&) { throw std::logic_error("not built yet"); }
