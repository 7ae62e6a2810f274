// A lost or broken disk: the files a firm received from a recorded command
// are written again, byte for byte, through drive a: of the game state, as
// the file layer gives it. Which command is chosen is command_choice.h's
// business. It changes nothing recorded.
#pragma once

#include <string>

class MarketRecord;
class Operator;
struct GameState;

// Writes the firm's files of the command again to drive a:, after a notice
// naming the firm. Refuses a file the command did not finish writing, and
// writes nothing unless every copy could be read whole.
void ReissueFirm(GameState& state, Operator& op, const MarketRecord& record, const std::string& commandFolder,
                 int firm);
