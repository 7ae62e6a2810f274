// The balance sheet: its opening values, the balance file "balancefile" in the
// working directory that keeps it between commands, and the BALANCE section of
// a result file. It never decides which result file is open: the caller does.
#pragma once

struct GameState;

// Sets the opening balance, rewrites the balance file, then writes the BALANCE
// section into the open result file.
void SetOpeningBalance(GameState& state);

// Writes the 12 lines of the BALANCE section into the open result file.
void WriteBalanceSection(GameState& state);

// Replaces the eight entries of the balance with the numbers of the balance file.
void ReadBalanceFile(GameState& state);
