// One pass over the firms of a round, with currentFirm of the game state as
// the loop counter: the studies read it to know whose result file is open.
// After a pass that ran it holds firmCount + 1; a pass for no firm (a count of
// 0 or less) leaves it as it was.
#pragma once

#include "game/state.h"

template <typename Step>
void ForEachFirm(GameState& state, Step step)
{
    if (state.firmCount < 1)
        return;
    for (state.currentFirm = 1; state.currentFirm <= state.firmCount; ++state.currentFirm)
        step(state.currentFirm);
}
