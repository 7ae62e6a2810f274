// The INCOME STATEMENT section of a firm's result file: the three revenues,
// computed before the file exists, then the costs and the 35 lines.
// The extended arithmetic it relies on lives in round/extended_arithmetic.h.
#pragma once

struct FirmRates;
struct GameState;
struct RoundFigures;

// The revenues of firm currentFirm into figures, from its guests, its prices
// and the revenue factor. Writes nothing.
void ComputeRevenues(GameState& state, RoundFigures& figures, const FirmRates& rates);

// The costs of firm currentFirm and the 35 lines of the section, written into
// the open result file.
void WriteIncomeStatement(GameState& state, const RoundFigures& figures, const FirmRates& rates);
