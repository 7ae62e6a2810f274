// Placeholder until the real unit lands.
#include "round/studies.h"
#include <stdexcept>
void WriteStudiesSection(GameState&) { throw std::logic_error("not built yet"); }
