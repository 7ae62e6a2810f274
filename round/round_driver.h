// The "Read Students Disks" command: one round of the market, from the
// parameters file to every firm's result file. It owns the order of the
// notices, the passes over the firms and the file statements.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Operator;
class RandomSource;
struct GameState;
struct RoundFigures;

void ReadStudentsDisks(GameState& state, Operator& op, RandomSource& random);

// The round's first file statements: the parameters file on drive a: read
// into marketName and firmCount.
void ReadParameters(GameState& state);

// The number of firms a market was initialized with, as something other than
// the students' disks knows it (the instructor's record); nothing where it
// knows no market of that name.
using KnownFirmCount = std::function<std::optional<std::int32_t>(const std::string& marketName)>;

// The same round, with its per-firm figures left in the caller's figures
// (zero-filled first), so that the instructor's record can keep the share and
// the guests, which no file holds. After a failure they hold what was reached.
// Before any decision is drawn, the parameters file's number of firms is
// compared with the firm file of the disk that holds it and with known; a
// difference ends the round there ("The parameters file says 2 firms; market
// Harbour has 3").
void ReadStudentsDisks(GameState& state, Operator& op, RandomSource& random, RoundFigures& figures,
                       const KnownFirmCount& known = {});

// The same round where the students' disks are not at hand, as when a round
// that stopped is finished from the instructor's record: each firm's decisions
// are drawn in the same order from the same re-seeds, after the same notice,
// but no decisions file is opened and no disk is checked for its firm before
// the draws. The parameters, the balance file and the result files are read
// and written as in the round, so every figure and every byte is the same.
void ComputeStudentsResults(GameState& state, Operator& op, RandomSource& random, RoundFigures& figures);
