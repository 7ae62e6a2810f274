// A round as a program stopped after firm 1's result file leaves it, made
// from one that ended: its description still "running", the later firms'
// copies and its figures not kept, and their disks without the round's
// result files. For the tests of the finish and of the windows that offer it.
#pragma once

#include <map>
#include <string>

// Spoils the round in roundFolder of a market of firms firms played on the
// one folder disk; returns each firm's result file of the whole round.
std::map<int, std::string> StopAfterFirstFirm(const std::string& roundFolder, const std::string& disk, int firms = 3);
