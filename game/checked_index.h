// An always-on range check for the 1-based tables of the game. A number outside
// the table is a programming fault: it throws std::logic_error (which the error
// box reports) instead of reading or writing outside the table.
#pragma once

#include <stdexcept>
#include <string>

[[noreturn]] inline void ThrowIndexOutside(int number, int first, int last, const char* what)
{
    throw std::logic_error(std::string(what) + " " + std::to_string(number) + " is outside " + std::to_string(first) +
                           " to " + std::to_string(last));
}

inline void RequireIndex(int number, int first, int last, const char* what)
{
    if (number >= first && number <= last) [[likely]]
        return;
    ThrowIndexOutside(number, first, last, what);
}
