// Before a file of drive a: is written again from the instructor's record:
// whether the disk's file of that name holds other bytes, and the question
// that lets the operator keep it. It writes nothing itself.
#pragma once

#include <string>

class DriveSession;
struct GameState;

// Whether the disk's file of that name ("resultfile2") holds other bytes than
// these: a regular file that differs, or that cannot be read. Where there is
// no such file, or one that is no regular file (whose write then fails with
// its own text), there is nothing to ask. Drive a: is found as a file
// statement finds it, and fails as one does.
bool HoldsOtherBytes(GameState& state, const std::string& name, const std::string& bytes);

// "resultfile2 on FIRM2 holds other results. Replace it?" ("another firm" for
// the firm file, "other parameters"), with the disk as the session names it;
// true where the operator says "Replace", false for "Keep it", the default.
bool ReplaceConfirmed(DriveSession& op, const std::string& name);
