// A result file read back into its sections, for a page that sets it for a
// person to read: the income statement's lines, the balance sheet's two
// sides and each market research study the firm ordered with its figures.
// The file is outside input: a line none of its sections expects is counted,
// not guessed at. It reads bytes only; it shows and writes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/markets/result_figures.h"
// The studies' numbers, DemandStudy and IndirectCostStudy (see
// IndirectCostPercent), as the round that writes them has them.
#include "round/studies.h"

// A line of the income statement: a heading ("REVENUE"), an amount under its
// caption, or the break a line of asterisks makes between two groups.
struct StatementLine {
    enum class Kind { Heading, Amount, Break };

    Kind kind = Kind::Amount;
    // As the file has it, without its trailing blanks.
    std::string caption;
    std::int64_t amount = 0;

    bool operator==(const StatementLine&) const = default;
};

// One firm's figure in a study: "3 0.15" is firm 3, 0.15 with 2 decimals.
struct StudyRow {
    int firm = 0;
    double value = 0;
    int decimals = 0;

    bool operator==(const StudyRow&) const = default;
};

struct Study {
    // The number of the flag that orders it (19 to 29), told by its title
    // line; 0 for a title the game does not write.
    int number = 0;
    // The title line without its framing asterisks and blanks.
    std::string title;
    // A row per firm, in the file's order; the demand study has none.
    std::vector<StudyRow> rows;
    // The industry demand, for the demand study.
    std::optional<double> demand;

    bool operator==(const Study&) const = default;
};

struct ResultStatement {
    std::vector<StatementLine> income;
    // Each side's entries in the file's order, its total last.
    std::vector<NamedFigure> assets;
    std::vector<NamedFigure> liabilities;
    std::vector<Study> studies;
    // Which sections the file has a title line of.
    bool hasIncome = false;
    bool hasBalance = false;
    bool hasStudies = false;
    // Lines that are neither of a section nor of its form (a file changed by
    // hand, or not a result file at all).
    int unreadLines = 0;
    // The last line has no line end: the file was cut short by a failure,
    // and that line is not read.
    bool cutShort = false;

    // Whether any section was found, so that the file can be shown by them.
    bool readable() const { return hasIncome || hasBalance || hasStudies; }
};

// The sections of a result file's bytes, in one pass over them.
ResultStatement ReadResultStatement(std::string_view bytes);

// The round turns a firm's indirect cost from a percentage into a fraction
// when it comes to that firm's file, so that study 28 in the file of firm
// `own` shows 0.15 for the firms up to it and 22.00 for those after it. The
// percentage of the figure of firm `firm`, either way.
double IndirectCostPercent(double shown, int firm, int own);
