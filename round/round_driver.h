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

// The same round where the students' disks are not at hand, as when a round
// that stopped is finished from the instructor's record: each firm's decisions
// are drawn in the same order from the same re-seeds, after the same notice,
// but no decisions file is opened and no disk is checked for its firm before
// the draws. The parameters, the balance file and the result files are read
// and written as in the round, so every figure and every byte is the same.
void ComputeStudentsResults(GameState& state, Operator& op, RandomSource& random, RoundFigures& figures);
