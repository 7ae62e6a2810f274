// What a person types in text mode, as the menu and the questions compare it:
// a line without the blanks and tabs around it, and a word in any case of its
// ASCII letters ("Stop", "USE", "read students disks"). Plain text: it reads
// nothing and prints nothing.
#pragma once

#include <string_view>

// The text without the blanks and tabs at its ends.
std::string_view TrimBlanks(std::string_view text);

// Whether the two are the same but for the case of their ASCII letters.
bool SameIgnoringCase(std::string_view left, std::string_view right);
