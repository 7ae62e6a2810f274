// The local time zone of a test: sets TZ while it lives and gives the one
// before back afterwards, so that a local time comes out the same on every
// machine. Header only.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        const char* previous = std::getenv("TZ");
        if (previous != nullptr)
            previous_ = previous;
        hadOne_ = previous != nullptr;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone()
    {
        if (hadOne_)
            ::setenv("TZ", previous_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::string previous_;
    bool hadOne_ = false;
};
