// Runs one command to its end and turns whatever escapes it into the text of
// the error box, after the full-stop rule. It shows nothing itself: the window
// and the text mode each display the text their own way.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct GameState;

// The error box text for a failure's message: a "." is appended unless the
// text is empty or its last character's code is that of "." or below.
std::string WithFullStop(std::string text);

// Runs the command. Returns nothing when it finished, and the error box text
// when a failure ended it; the files it left open are then abandoned.
std::optional<std::string> RunCommand(GameState& state, const std::function<void()>& command);
