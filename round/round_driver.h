// The "Read Students Disks" command: one round of the market, from the
// parameters file to every firm's result file. It owns the order of the
// notices, the passes over the firms and the file statements.
#pragma once

class Operator;
class RandomSource;
struct GameState;
struct RoundFigures;

void ReadStudentsDisks(GameState& state, Operator& op, RandomSource& random);

// The same round, with its per-firm figures left in the caller's figures
// (zero-filled first), so that the instructor's record can keep the share and
// the guests, which no file holds. After a failure they hold what was reached.
void ReadStudentsDisks(GameState& state, Operator& op, RandomSource& random, RoundFigures& figures);
