// The market research studies section: for each study the firm currentFirm
// ordered, every firm's figure in the study's form. It changes no firm field.
#pragma once

struct GameState;

void WriteStudiesSection(GameState& state);
