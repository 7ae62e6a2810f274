// RecordFailure: a file or folder of the instructor's record that cannot be
// read or written as the record needs it. It carries the path, so that the
// operator learns which file it is, beside the text of what is wrong.
// It decides nothing about how it is shown: that belongs to app/.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "game/files/command_failure.h"

class RecordFailure : public CommandFailure {
public:
    RecordFailure(const std::string& message, std::string path) : CommandFailure(message), path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The text and the path in one sentence, for a notice that has no line of
    // its own for the path; a text that names the path already stays as it is.
    std::string withPath() const
    {
        const std::string text = message();
        if (path_.empty() || text.find(path_) != std::string::npos)
            return text;
        return text + ": " + path_;
    }

private:
    std::string path_;
};

// Runs the step; what went wrong in it as one text that tells two failures
// apart (a RecordFailure with its path, see withPath), or nothing where all
// went well. Each caller says the text in its own way.
inline std::optional<std::string> FailureText(const std::function<void()>& step)
{
    try {
        step();
        return std::nullopt;
    } catch (const RecordFailure& failure) {
        return failure.withPath();
    } catch (const std::exception& failure) {
        return std::string(failure.what());
    }
}
