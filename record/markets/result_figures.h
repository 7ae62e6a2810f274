// The figures of a result file read back from its bytes: every amount line of
// the income statement under its caption, and the eight balance entries as
// "assets ..." and "liabilities ...". The studies are left out: they show
// every firm's decisions, not this firm's result. Read by the sections of
// result_statement.h; it writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NamedFigure {
    std::string name;
    std::int64_t value = 0;

    bool operator==(const NamedFigure&) const = default;
};

// The statement's figures in the order the file holds them, then the
// assets, then the liabilities (the file's order too). A line cut short (a
// file of a failed command) yields no figure.
std::vector<NamedFigure> ReadResultFigures(const std::string& bytes);
