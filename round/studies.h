// The market research studies section: for each study the firm currentFirm
// ordered, every firm's figure in the study's form. It changes no firm field.
// And each study's title line, by which a reader of the file knows it.
#pragma once

#include <string_view>

struct GameState;

void WriteStudiesSection(GameState& state);

// The title line of study number (19 to 29, the number of the flag that
// orders it) as the result file holds it, trailing blank included; empty for
// any other number.
std::string_view StudyTitle(int number);
