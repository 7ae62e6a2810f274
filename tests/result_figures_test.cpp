/*
 * Feeds the reader of result files a made-up income statement, an opening balance and market
 * studies, and checks which lines come back as named figures. The figures keep the order of the
 * text, the statement's before the balance's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/markets/result_figures.h"
#include "tests/support/opening_balance.h"

namespace {

// The loss stands right against its name: profit/loss-165647 must come apart as profit/loss and
// -165647, so splitting at spaces would not do.
const std::string Statement = SeparatorBytes + "*           INCOME STATEMENT        *\r\n" + SeparatorBytes +
                              "REVENUE\r\n" + SeparatorBytes + "revenue on groups 4479\r\n" +
                              "profit/loss-165647\r\ntaxes 0\r\n" + SeparatorBytes;

// Lines such as 1 120 have the shape of a name and a figure, yet must not be read as one.
const std::string Studies = SeparatorBytes + "*      market research studies ordered         *\r\n" + SeparatorBytes +
                            "* INDUSTRY FARES FIRM 1 TO :3\r\n1 120\r\n2 98\r\n";

TEST(ResultFigures, ReadsTheStatementAndTheBalanceButNotTheStudies)
{
    const std::vector<NamedFigure> balance = {
        {"assets buildings", 5000000}, {"assets cash and bank", 200000}, {"assets debts", 300000},
        {"assets total", 5500000},     {"liabilities shares", 500000},   {"liabilities debts", 5000000},
        {"liabilities reserve", 0},    {"liabilities total", 5500000},
    };
    EXPECT_EQ(ReadResultFigures(OpeningBalanceSection), balance);

    std::vector<NamedFigure> round = {{"revenue on groups", 4479}, {"profit/loss", -165647}, {"taxes", 0}};
    round.insert(round.end(), balance.begin(), balance.end());
    EXPECT_EQ(ReadResultFigures(Statement + OpeningBalanceSection + Studies), round);
}

TEST(ResultFigures, ALineCutShortYieldsNoFigure)
{
    // The 6 covers taxes and its space, so the text ends just before the 0.
    const std::string cut = Statement.substr(0, Statement.find("taxes 0") + 6);
    EXPECT_EQ(ReadResultFigures(cut),
              (std::vector<NamedFigure>{{"revenue on groups", 4479}, {"profit/loss", -165647}}));
}

} // namespace
