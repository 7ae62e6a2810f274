// The market research studies section: for each study the firm currentFirm
// ordered, every firm's figure in the study's form. It changes no firm field.
// And each study's title line, by which a reader of the file knows it.
#pragma once

#include <string_view>

struct GameState;

void WriteStudiesSection(GameState& state);

// The number of the industry demand study, which has one figure, no rows.
inline constexpr int DemandStudy = 27;
// The number of the indirect cost study, whose figures the round turns from
// percentages into fractions for the firms up to the file's own.
inline constexpr int IndirectCostStudy = 28;

// The title line of study number (19 to 29, the number of the flag that
// orders it) as the result file holds it, trailing blank included; empty for
// any other number.
std::string_view StudyTitle(int number);
// The caption that opens its figures: "* INDIRECT COST FIRM 1 TO :" before
// the firm count, "INDUSTRY DEMAND AMOUNTED TO:" before the demand; empty for
// any other number.
std::string_view StudyCaption(int number);
