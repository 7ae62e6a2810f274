// Placeholder until the real unit lands.
#include "round/income_statement.h"
#include <stdexcept>
void ComputeRevenues(GameState&, RoundFigures&, const FirmRates&) { throw std::logic_error("not built yet"); }
void WriteIncomeStatement(GameState&, const RoundFigures&, const FirmRates&) { throw std::logic_error("not built yet"); }
