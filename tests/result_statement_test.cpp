// A result file read into its sections: the statement's lines and breaks,
// the balance's two sides, each kind of study block, and files that are
// damaged or no result file at all; then a round's files as the game writes
// them, every study known.
#include "record/markets/result_statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/opening_balance.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

using Figures = std::vector<NamedFigure>;

// The last line gets its CR LF too, so a fixture that must stop in the middle of a line appends
// its tail outside the call, as the cut-short case does with "cash and bank 2".
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The separator as one of the lines: SeparatorBytes without its line end.
const std::string Stars = SeparatorBytes.substr(0, SeparatorBytes.size() - 2);
// The title between two separators. Each block that follows in the fixtures brings its own
// separators, so this ends right after the title's closing one.
const std::string StudiesHead = Lines({Stars, "*      market research studies ordered         *", Stars});

// A heading and a break carry amount 0, because the test compares whole lines, kind, caption and
// amount together.
StatementLine Heading(const char* caption)
{
    return StatementLine{StatementLine::Kind::Heading, caption, 0};
}
StatementLine Amount(const char* caption, std::int64_t amount)
{
    return StatementLine{StatementLine::Kind::Amount, caption, amount};
}
const StatementLine Break{StatementLine::Kind::Break, "", 0};

// The last three members have defaults that describe a clean, complete file, so a case lists them
// only when it differs. The cases are filled by position: a new member belongs at the end, or
// every row of the table shifts.
struct StatementCase {
    const char* name;
    std::string bytes;
    std::vector<StatementLine> income;
    Figures assets;
    Figures liabilities;
    std::vector<Study> studies;
    int unreadLines = 0;
    bool cutShort = false;
    bool readable = true;
};

// Both sides come to the same total: 5000000 + 200000 + 300000 and 500000 + 5000000 + 0 are each
// 5500000. "debts" stands on both sides with different amounts, so the sides must be kept apart.
// The table and the round test below share these figures.
const Figures OpeningAssets = {
    {"buildings", 5000000}, {"cash and bank", 200000}, {"debts", 300000}, {"total", 5500000}};
const Figures OpeningLiabilities = {{"shares", 500000}, {"debts", 5000000}, {"reserve", 0}, {"total", 5500000}};

TEST(ResultStatement, ReadsEachSectionAndEachKindOfStudy)
{
    // In the expected income lines a separator inside the statement is a Break, while those around
    // the title and the one after the last amount give none. "profit/loss-171178" has no space
    // before its number and must still split into caption and amount. The third value of a study
    // row is the count of decimals in the file: "80" gives 0, "0.15" and "22.00" give 2. The
    // demand 1.82300000000000E+0004 reads as 18230.
    const StatementCase cases[] = {
        {"income statement",
         Lines({Stars, "*           INCOME STATEMENT        *", Stars, "REVENUE", Stars, "revenue on groups 5391",
                "total revenue 9862", Stars, "DIRECT COST", Stars, "gross margin -42890", Stars,
                "coverage for indirect cost 45", Stars, "profit/loss-171178", "profit after taxes -171178", Stars}),
         {Heading("REVENUE"), Break, Amount("revenue on groups", 5391), Amount("total revenue", 9862), Break,
          Heading("DIRECT COST"), Break, Amount("gross margin", -42890), Break,
          Amount("coverage for indirect cost", 45), Break, Amount("profit/loss", -171178),
          Amount("profit after taxes", -171178)},
         {},
         {},
         {}},
        {"the opening balance alone", OpeningBalanceSection, {}, OpeningAssets, OpeningLiabilities, {}},
        {"a full block, a short one right after it, the demand and the indirect cost",
         StudiesHead + Lines({Stars,
                              "* INDUSTRY PRICES MEDIUM PENSION INDIVIDUALS* ",
                              Stars,
                              "* INDUSTRY FARES FIRM 1 TO :2",
                              "1 80",
                              "2 112",
                              Stars,
                              Stars,
                              "* INDUSTRY PRICES MEDIUM PENSION GROUPS* ",
                              Stars,
                              "* INDUSTRY FARES FIRM 1 TO :2",
                              "1 60",
                              "2 99",
                              Stars,
                              Stars,
                              Stars,
                              "* INDUSTRY DEMAND * ",
                              Stars,
                              "INDUSTRY DEMAND AMOUNTED TO: 1.82300000000000E+0004",
                              Stars,
                              Stars,
                              Stars,
                              "* INDUSTRY INDIRECT COST * ",
                              Stars,
                              "* INDIRECT COST FIRM 1 TO :2",
                              "1 0.15",
                              "2 22.00",
                              Stars,
                              Stars}),
         {},
         {},
         {},
         {Study{19, "INDUSTRY PRICES MEDIUM PENSION INDIVIDUALS", {{1, 80, 0}, {2, 112, 0}}, std::nullopt},
          Study{20, "INDUSTRY PRICES MEDIUM PENSION GROUPS", {{1, 60, 0}, {2, 99, 0}}, std::nullopt},
          Study{27, "INDUSTRY DEMAND", {}, 18230},
          Study{28, "INDUSTRY INDIRECT COST", {{1, 0.15, 2}, {2, 22, 2}}, std::nullopt}}},
        {"a study the game does not write keeps its title and rows",
         StudiesHead + Lines({Stars, "* INDUSTRY WEATHER * ", Stars, "* WEATHER FIRM 1 TO :1", "1 -3", Stars}),
         {},
         {},
         {},
         {Study{0, "INDUSTRY WEATHER", {{1, -3, 0}}, std::nullopt}}},
        {"lines out of place are counted, not read",
         Lines({"hello", Stars, "*           INCOME STATEMENT        *", Stars, "* A TITLE OF NO SECTION *", "taxes 0",
                Stars, "*          BALANCE                *", Stars, "buildings", "debts 1,000", "total 5"}) +
             StudiesHead +
             Lines({"1 80", Stars, "* INDUSTRY PROMOTION * ", Stars, "1 5", "* INDUSTRY PROMOTION FIRM 1 TO :2",
                    "1 4000", "11 9", "2 x", "3", "INDUSTRY DEMAND AMOUNTED TO: 1.823E+4", Stars,
                    "* INDUSTRY DEMAND * ", "INDUSTRY DEMAND AMOUNTED TO:1.82300000000000E+0004",
                    "* INDUSTRY FARES FIRM 1 TO :2"}),
         {Amount("taxes", 0)},
         {{"total", 5}},
         {},
         {Study{23, "INDUSTRY PROMOTION", {{1, 4000, 0}}, std::nullopt}, Study{27, "INDUSTRY DEMAND", {}, {}}},
         // "hello", the title of no section, "buildings", "debts 1,000", the
         // row before any caption, the row before its caption, firm 11,
         // "2 x", "3", both demand lines not of the real form, and a caption
         // where the demand study has no rows.
         12},
        {"a file cut short keeps what came before its last line",
         Lines({Stars, "*          BALANCE                *", Stars, "buildings 5000000"}) + "cash and bank 2",
         {},
         {{"buildings", 5000000}},
         {},
         {},
         0,
         true},
        {"no result file at all", "\x01\x02 binary\r\n\r\nzzz", {}, {}, {}, {}, 2, true, false},
        {"nothing", "", {}, {}, {}, {}, 0, false, false},
    };
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultStatement statement = ReadResultStatement(c.bytes);
        EXPECT_EQ(statement.income, c.income);
        EXPECT_EQ(statement.assets, c.assets);
        EXPECT_EQ(statement.liabilities, c.liabilities);
        EXPECT_EQ(statement.studies, c.studies);
        // An unfinished last line is reported through cutShort and is not counted here: the
        // balance cut at "cash and bank 2" expects 0. The binary case therefore gets its 2 from
        // the binary line and the empty line, not from "zzz".
        EXPECT_EQ(statement.unreadLines, c.unreadLines);
        EXPECT_EQ(statement.cutShort, c.cutShort);
        // Readable is a separate question from cutShort: the cut balance is readable for what it
        // kept, while the empty input is not cut short and still not readable.
        EXPECT_EQ(statement.readable(), c.readable);
    }
}

TEST(ResultStatement, StudyTwentyEightInPercentWhicheverFormTheFileHasIt)
{
    // In firm 2's file, firms 1 and 2 show fractions, firm 3 a percentage.
    EXPECT_DOUBLE_EQ(IndirectCostPercent(0.15, 1, 2), 15);
    // Firm 2 is the boundary: the file's own firm already shows a fraction, so 0.22 becomes 22.
    // Only firms numbered above the file's own keep their figure unchanged, as 27 does for firm 3.
    EXPECT_DOUBLE_EQ(IndirectCostPercent(0.22, 2, 2), 22);
    EXPECT_DOUBLE_EQ(IndirectCostPercent(27, 3, 2), 27);
}

// The game's own files of a round of ten firms: every line read, every study
// known by its title, ten rows in each study that has rows.
TEST(ResultStatement, ReadsEveryLineOfARoundAsTheGameWritesIt)
{
    RecordedMarket market;
    // An empty string means success for both calls. They are asserted, not expected, since the
    // reads below need the files of a finished round.
    ASSERT_EQ(market.initialize("bay", 10), "");
    ASSERT_EQ(market.playRound(), "");
    for (int firm = 1; firm <= 10; ++firm) {
        SCOPED_TRACE(firm);
        const ResultStatement statement =
            ReadResultStatement(ReadFileBytes(market.disk + "/resultfile" + std::to_string(firm)));
        EXPECT_EQ(statement.unreadLines, 0);
        EXPECT_FALSE(statement.cutShort);
        // Playing a round leaves the balance as it was: every firm's file still shows the opening
        // figures.
        EXPECT_EQ(statement.assets, OpeningAssets);
        EXPECT_EQ(statement.liabilities, OpeningLiabilities);
        int amounts = 0;
        for (const StatementLine& line : statement.income)
            amounts += line.kind == StatementLine::Kind::Amount ? 1 : 0;
        // The 24 are 4 revenue lines, 10 from the cost of food to the gross margin, 1 for
        // coverage, 6 indirect cost lines and 3 for profit and taxes. Headings and breaks are left
        // out of the count.
        EXPECT_EQ(amounts, 24);
        ASSERT_EQ(statement.studies.size(), 11u);
        for (std::size_t i = 0; i < statement.studies.size(); ++i) {
            const Study& study = statement.studies[i];
            // Studies are numbered without gaps in file order, so index 0 is study 19 and index 10
            // is study 29.
            EXPECT_EQ(study.number, 19 + static_cast<int>(i)) << study.title;
            // The demand study holds one figure for the whole industry in place of rows; the two
            // checks together make sure that no study has both or neither.
            EXPECT_EQ(study.rows.size(), study.number == DemandStudy ? 0u : 10u) << study.title;
            EXPECT_EQ(study.demand.has_value(), study.number == DemandStudy) << study.title;
        }
    }
}

} // namespace
