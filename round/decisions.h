// The decisions of one firm for the round, drawn at random within fixed ranges
// in place of reading the students' decisions file.
#pragma once

class RandomSource;
struct GameState;

// Re-seeds, makes the fourteen draws into decisionValues, sets the eleven study
// flags to 1 and copies all 30 values into the record of firm currentFirm.
void SimulateDecisions(GameState& state, RandomSource& random);
