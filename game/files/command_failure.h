// CommandFailure: the one failure that ends a running command.
// It carries the text the operator is shown; the error box adds the full stop.
// It does not say how the text is displayed: that belongs to app/.
#pragma once

#include <stdexcept>
#include <string>

class CommandFailure : public std::runtime_error {
public:
    explicit CommandFailure(const std::string& message) : std::runtime_error(message), message_(message) {}

    // The whole text, every byte of it: what() ends at the first NUL, and a
    // typed text quoted in the message may hold one.
    std::string message() const { return message_; }

private:
    std::string message_;
};
