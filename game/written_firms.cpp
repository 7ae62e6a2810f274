/*
 * Builds the sentence from two ranges, firms 1 to firmsDone and firmsDone + 1 to firmCount, each
 * worded by FirmsText with a verb to match its number.
 */
#include "game/written_firms.h"

std::string FirmsText(int first, int last)
{
    const std::string from = std::to_string(first);
    const std::string to = std::to_string(last);
    if (first == last)
        return "firm " + from;
    if (last == first + 1)
        return "firms " + from + " and " + to;
    return "firms " + from + " to " + to;
}

namespace {

std::string Capitalized(std::string text)
{
    // Overwrites the first character, which suits only a text that begins with "f", as FirmsText's
    // do.
    text.front() = 'F';
    return text;
}

} // namespace

std::string WrittenFirmsText(FirmWork work, int firmsDone, int firmCount)
{
    if (firmsDone < 1)
        return {};
    const bool one = firmsDone == 1;
    std::string text = Capitalized(FirmsText(1, firmsDone));
    if (work == FirmWork::RoundResults)
        text += one ? " has this round's results" : " have this round's results";
    else
        text += one ? " is initialized" : " are initialized";
    // With 3 of 3 done, the rest would read "firms 4 to 3", so the sentence ends here.
    if (firmsDone >= firmCount)
        return text + ".";
    const bool oneLeft = firmsDone + 1 == firmCount;
    text += "; " + FirmsText(firmsDone + 1, firmCount);
    if (work == FirmWork::RoundResults)
        return text + (oneLeft ? " keeps the last round's." : " keep the last round's.");
    return text + (oneLeft ? " is not." : " are not.");
}
