// How a line the program composes takes in a text from outside it (a disk's
// label, a market name, a path): a caller that shows the line in a window
// passes the window's form of such a text (escaped, its direction isolated),
// which the line's own words do not need; none keeps the text as it is, for
// a caller that escapes the whole line itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>

using OutsideForm = std::function<std::string(std::string_view text)>;

// The text in the form, or as it is where there is none.
inline std::string InForm(const OutsideForm& form, std::string_view text)
{
    return form ? form(text) : std::string(text);
}
