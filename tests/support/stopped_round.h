// A recorded round as a program stopped after firm 1's result file leaves
// it, made from a whole one for the tests: still running, the later firms'
// copies and the figures not kept, and the later firms' disks without the
// round's files. It edits the files directly, without the record's code.
#pragma once

#include <map>
#include <string>

// The record's side alone: the round in roundFolder as a program stopped
// after firm after's result file leaves it, still running, with the later
// firms' copies (their "file" lines and firm folders) and the figures gone.
void StopRecordAfterFirm(const std::string& roundFolder, int after);

// Spoils the round recorded in roundFolder, whose result files are in the
// disk folder: firm 1's kept, every later firm's taken away. Returns every
// firm's result file as the whole round wrote it, by firm.
std::map<int, std::string> StopAfterFirstFirm(const std::string& roundFolder, const std::string& disk);
