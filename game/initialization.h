// The "Initialize" command: asks for a market's name and number of firms,
// writes the parameters file, and prepares every firm's disk with its firm
// file and its opening result file. Failures leave as CommandFailure.
#pragma once

class Operator;
struct GameState;

void InitializeMarket(GameState& state, Operator& op);
