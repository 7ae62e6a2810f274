// The text of the CommandFailure a command ends with, so that a test can
// compare it with the operator's exact words; "(no failure)" when the command
// finished. Other exceptions pass through and fail the test.
#pragma once

#include <functional>
#include <string>

#include "game/files/command_failure.h"

inline std::string FailureText(const std::function<void()>& command)
{
    try {
        command();
    } catch (const CommandFailure& failure) {
        return failure.message();
    }
    return "(no failure)";
}
