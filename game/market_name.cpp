/*
 * Matches names across Latin-1 and UTF-8 spellings.
 */
#include "game/market_name.h"

#include "game/outside_text.h"

bool SpelledAlike(std::string_view one, std::string_view other)
{
    // Identical bytes skip building both copies; otherwise a stray 0xE9 becomes 0xC3 0xA9.
    return one == other || Utf8Spelling(one) == Utf8Spelling(other);
}
