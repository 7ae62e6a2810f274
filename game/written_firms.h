// What a command has put on the students' disks so far, told as what stays if
// it stops now: which firms have their new files and which keep the old ones.
// The firms are written in order, so the first ones are done. It writes and
// asks nothing; the drive hands the text to the operator's wait.
#pragma once

#include <string>

// What the command writes for each firm.
enum class FirmWork { RoundResults, Initialization };

// "firm 3", "firms 2 and 3" or "firms 2 to 10", for the firms first to last.
std::string FirmsText(int first, int last);

// "Firm 1 has this round's results; firms 2 and 3 keep the last round's." or
// "Firms 1 and 2 are initialized; firm 3 is not.": firms 1 to firmsDone are
// done, the others up to firmCount are not. Three or more firms in a row are
// named "firms 4 to 10". Empty when no firm is done.
std::string WrittenFirmsText(FirmWork work, int firmsDone, int firmCount);
