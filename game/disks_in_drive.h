// What the disks in drive a: hold now, each that names a firm, for the
// record's choice of the market in play: drive a: says which folders its
// disks are, and each is read as a disk's holding is. It waits for nothing
// and writes nothing.
#pragma once

#include <vector>

#include "game/drives/disk_holding.h"

class FileSystem;
struct GameState;

// Every stick that is in, firm 1's folder of --folders (which holds the
// parameters file), or the one folder; read through files, which need not be
// the game's.
std::vector<DiskHolding> DisksInDrive(const GameState& state, FileSystem& files);
