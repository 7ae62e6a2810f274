// The division of the market: each firm's share in whole percent, the market's
// demand under its random cap, and each firm's guests.
#pragma once

class RandomSource;
struct GameState;
struct RoundFigures;

void AllocateMarket(GameState& state, RoundFigures& figures, RandomSource& random);
