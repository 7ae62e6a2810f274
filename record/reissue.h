// A lost or broken disk: the files a firm received from a recorded command
// are written again, byte for byte, through drive a: of the game state, as
// the file layer gives it. Choosing the command and writing it are apart, so
// the window and the command line share both. It changes nothing recorded.
#pragma once

#include <optional>
#include <string>

class MarketRecord;
class Operator;
struct GameState;

// The folder of the chosen command: the newest market unless one is named
// (by its name or its folder's name), and its last command unless a round is
// given (round 0 is its "Initialize", round 1 its first round). Throws
// CommandFailure with the operator's text when there is none.
std::string ChooseRecordedCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                  std::optional<int> round);

// Writes the firm's files of the command again to drive a:, after a notice
// naming the firm. Refuses a file the command did not finish writing.
void ReissueFirm(GameState& state, Operator& op, const std::string& commandFolder, int firm);
