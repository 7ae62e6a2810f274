// Plays a recorded round again: the recorded parameters and balance file are
// read from the record and every re-seed takes the next recorded seed; the
// result files go to the given disk folder and are compared byte for byte
// with the record's copies. It touches neither the balance file nor the record.
#pragma once

#include <optional>
#include <string>
#include <vector>

class FileSystem;

struct ReplayOutcome {
    // The round's error text when it failed (after the full-stop rule is
    // the caller's business).
    std::optional<std::string> failure;
    // One line per result file: "resultfile3: the same bytes as the record".
    std::vector<std::string> comparisons;
    // Every result file written equals the record's, and the record's
    // complete result files were all written again.
    bool same = false;
};

// Throws CommandFailure when the folder is not a recorded round or lacks what
// a replay needs, and, unless force is given, before anything is written
// where the disk folder holds a result file changed after the round ended
// (a later round's, a student's), which the replay would replace.
ReplayOutcome ReplayRound(const std::string& commandFolder, const std::string& diskDirectory, FileSystem& system,
                          bool force = false);
