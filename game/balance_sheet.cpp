// Placeholder until the real unit lands.
#include "game/balance_sheet.h"
#include <stdexcept>
void SetOpeningBalance(GameState&) { throw std::logic_error("not built yet"); }
void WriteBalanceSection(GameState&) { throw std::logic_error("not built yet"); }
void ReadBalanceFile(GameState&) { throw std::logic_error("not built yet"); }
