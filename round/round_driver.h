// The "Read Students Disks" command: one round of the market, from the
// parameters file to every firm's result file. It owns the order of the
// notices, the passes over the firms and the file statements.
#pragma once

class Operator;
class RandomSource;
struct GameState;

void ReadStudentsDisks(GameState& state, Operator& op, RandomSource& random);
