// The INCOME STATEMENT section of a result file: its 35 lines as exact bytes,
// and its amounts for the cases where salary increase, guests, rates and the
// truncations of the real arithmetic decide them.
#include "round/income_statement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/files/memory_file_system.h"
#include "game/state.h"
#include "round/extended_arithmetic.h"
#include "round/round_figures.h"

namespace {

// The decisions and the guests of one firm, and the revenues to write in
// place of the computed ones where a case needs a particular amount.
struct Firm {
    std::int32_t guests = 5000;
    // 20 here becomes the fraction 0.2 when writtenSection converts it.
    double indirectCost = 20; // the percentage, as the decision pass stores it
    double priceIndividuals = 100;
    double priceGroups = 80;
    double priceDiner = 30;
    double salesReps = 5;
    double salaryIncrease = 1;
    double guestPersRatio = 10;
    // When set, it also puts the groups' revenue at 0, so that this one amount decides the total.
    std::optional<std::int32_t> revenueIndividuals;
    std::optional<std::int32_t> revenueALaCarte;
};

// Fifty stars and a line end; eight of these, three headings and 24 amount lines make up the 35
// lines.
const std::string Separator = std::string(50, '*') + "\r\n";

// The caption brings its own trailing blank: "profit/loss" is written without one, so a blank
// added here would break that line.
std::string Line(const std::string& caption, const std::string& amount)
{
    return caption + amount + "\r\n";
}

// The worked firm's whole section.
const std::string WorkedSection =
    Separator + "*           INCOME STATEMENT        *\r\n" + Separator + "REVENUE\r\n" + Separator +
    Line("revenue on individual guests ", "145833") + Line("revenue on groups ", "150000") +
    Line("revenue a la carte ", "25000") + Line("total revenue ", "320833") + Separator + "DIRECT COST\r\n" +
    Separator + Line("cost of food ", "2500") + Line("wages ", "15000") + Line("cleaning ", "40000") +
    Line("laundry ", "20000") + Line("uniforms ", "100") + Line("market research ", "25000") +
    Line("sales reps ", "1500") + Line("lease cars sales reps ", "500") + Line("total direct cost ", "104600") +
    Line("gross margin ", "216233") + Separator + Line("coverage for indirect cost ", "833") + Separator +
    Line("depreciation ", "25000") + Line("intrest ", "33333") + Line("administrative department ", "30000") +
    Line("management department ", "40000") + Line("total indirect cost ", "128333") +
    Line("result on indirect cost ", "-127500") + Line("profit/loss", "88733") + Line("taxes ", "26619") +
    Line("profit after taxes ", "62114") + Separator;

// Plays the results steps for a single firm against an in-memory disk. State and figures live as
// long as the test, so a test that calls writtenSection several times reuses them; that works
// because each call sets the firm's inputs again before computing.
class IncomeStatementTest : public ::testing::Test {
protected:
    // The file name "a:resultfile3" in writtenSection carries the same number as a literal; change
    // the two together.
    static constexpr int FirmNumber = 3;

    IncomeStatementTest() { fileSystem.addDirectory("disk"); }

    // Runs the firm's results steps as the round does, from the conversion of
    // the indirect cost to the section, and returns the result file's bytes.
    std::string writtenSection(const Firm& firm)
    {
        state.currentFirm = FirmNumber;
        FirmRecord& record = state.firms[FirmNumber];
        record.field(FirmField::PriceIndividuals) = firm.priceIndividuals;
        record.field(FirmField::PriceGroups) = firm.priceGroups;
        record.field(FirmField::PriceDiner) = firm.priceDiner;
        record.field(FirmField::SalesReps) = firm.salesReps;
        record.field(FirmField::SalaryIncrease) = firm.salaryIncrease;
        // Must be set on every call: the conversion below replaces the percentage in the record by
        // its fraction, so a second run on the old value would start from 0.2 instead of 20.
        record.field(FirmField::IndirectCost) = firm.indirectCost;
        record.field(FirmField::GuestPersRatio) = firm.guestPersRatio;
        figures.guests[FirmNumber] = firm.guests;

        const FirmRates rates = ConvertIndirectCost(record.field(FirmField::IndirectCost));
        // Comes before the overrides, which would otherwise be overwritten by the computed
        // revenues.
        ComputeRevenues(state, figures, rates);
        // Done before the section is written, so the totals, the margin and the taxes follow from
        // the replaced amount.
        if (firm.revenueIndividuals) {
            figures.revenueIndividuals[FirmNumber] = *firm.revenueIndividuals;
            figures.revenueGroups[FirmNumber] = 0;
        }
        if (firm.revenueALaCarte)
            figures.revenueALaCarte[FirmNumber] = *firm.revenueALaCarte;

        state.resultFile.CreateForWriting("a:resultfile3");
        // A failed creation is only recorded until CheckIo throws it; without this call the test
        // would go on with no file open.
        state.files.CheckIo();
        WriteIncomeStatement(state, figures, rates);
        // The bytes are read back from the disk after the close, because a file written this way
        // is put in place only when it is closed.
        state.resultFile.Close();
        state.files.CheckIo();
        return fileSystem.file("disk/resultfile3").value_or("<no file>");
    }

    // Declared before state, which is constructed on it: members are initialized in the order of
    // their declaration.
    MemoryFileSystem fileSystem;
    GameState state{fileSystem, "disk"};
    RoundFigures figures;
};

// The amount lines of a section, by caption (the caption with its trailing
// blank, if it has one); an amount is the line's final run of digits with its
// sign, since no caption holds a digit.
std::map<std::string, std::string> Amounts(const std::string& section)
{
    // A repeated caption would overwrite its earlier entry, so the count of 24 that
    // AmountsOfTheCases asserts also catches a duplicate line.
    std::map<std::string, std::string> amounts;
    std::size_t start = 0;
    while (start < section.size()) {
        const std::size_t end = section.find("\r\n", start);
        const std::string line = section.substr(start, end - start);
        start = end + 2;
        // Walks back from the line's end over the digits: "taxes 26619" stops after the blank and
        // gives "taxes " and "26619".
        std::size_t digits = line.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(line[digits - 1])))
            --digits;
        // No digit at the end: a separator or a heading, which has no amount.
        if (digits == line.size())
            continue;
        // Takes the sign into the amount, so "profit/loss-170433" splits into "profit/loss" and
        // "-170433".
        if (digits > 0 && line[digits - 1] == '-')
            --digits;
        amounts[line.substr(0, digits)] = line.substr(digits);
    }
    return amounts;
}

TEST_F(IncomeStatementTest, WorkedFirmSection)
{
    // The profit is the gross margin plus the result on indirect cost, 216233 - 127500 = 88733.
    // Taxes are 30 percent of it with the fraction dropped: 26619.9 becomes 26619, which leaves
    // 62114.
    EXPECT_EQ(writtenSection(Firm{}), WorkedSection);
    EXPECT_EQ(figures.revenueIndividuals[FirmNumber], 145833);
    EXPECT_EQ(figures.revenueGroups[FirmNumber], 150000);
    EXPECT_EQ(figures.revenueALaCarte[FirmNumber], 25000);
    EXPECT_EQ(state.depreciation, 25000);
    EXPECT_EQ(state.marketResearchCost, 25000);
    // Compared for exact equality: the conversion must leave the very double that 0.2 denotes, in
    // the record itself.
    EXPECT_EQ(state.firms[FirmNumber].field(FirmField::IndirectCost), 0.2);
}

TEST_F(IncomeStatementTest, ZeroGuestsShowANegativeProfitLossWithoutBlank)
{
    Firm firm;
    firm.guests = 0;
    const std::string section = writtenSection(firm);
    // Searches for the three lines as one run, line ends included, so their order and the missing
    // blank are checked too. With no revenue the loss is the direct cost of 42100 plus the
    // indirect cost of 128333, and a loss pays no tax.
    EXPECT_NE(section.find("\r\nprofit/loss-170433\r\ntaxes 0\r\nprofit after taxes -170433\r\n"), std::string::npos)
        << section;
}

TEST_F(IncomeStatementTest, AmountsOfTheCases)
{
    struct Case {
        const char* name;
        Firm firm;
        std::map<std::string, std::string> expected;
    };
    // The firm that the taxes cases start from: no guests and no revenue other
    // than the one given, so that profit/loss = that revenue - 170433.
    const auto profitOf = [](std::int32_t profitLoss) {
        Firm firm;
        firm.guests = 0;
        // Works because this revenue adds no cost: food follows the a la carte revenue, which is 0
        // without guests. A profitLoss of 4 gives a revenue of 170437 and a profit of 4.
        firm.revenueIndividuals = 170433 + profitLoss;
        return firm;
    };
    const auto withALaCarte = [](std::int32_t revenue) {
        Firm firm;
        firm.revenueALaCarte = revenue;
        return firm;
    };
    // For guests and percentages whose amounts are whole numbers on paper, where a result a hair
    // too low loses a full unit when truncated. 110 guests at 10 percent give 110 / 1.1 = 100, and
    // 35 percent of 100 times the price of 100 is 3500, yet 3499 is expected.
    const auto precision = [](std::int32_t guests, double percent, double individuals, double groups, double diner) {
        Firm firm;
        firm.guests = guests;
        firm.indirectCost = percent;
        firm.priceIndividuals = individuals;
        firm.priceGroups = groups;
        firm.priceDiner = diner;
        return firm;
    };
    // Doubles both decisions to show which one counts: the two sales reps lines double from 1500
    // and 500, and the same salary increase with 5 sales reps would give the same amounts.
    Firm salaryIncreaseTwo;
    salaryIncreaseTwo.salaryIncrease = 2;
    salaryIncreaseTwo.salesReps = 10;

    // Each case lists just the amounts it is about. The a la carte cases sit on both sides of a
    // step of the 10 percent food cost, 229 giving 22 and 230 giving 23; the profit cases do so
    // for the 30 percent tax, 3 giving 0 and 4 giving 1.
    const Case cases[] = {
        {"salary increase 2, whatever the sales reps",
         salaryIncreaseTwo,
         {{"sales reps ", "3000"}, {"lease cars sales reps ", "1000"}, {"total direct cost ", "106600"}}},
        {"zero guests",
         precision(0, 20, 100, 80, 30),
         {{"revenue on individual guests ", "0"},
          {"revenue on groups ", "0"},
          {"revenue a la carte ", "0"},
          {"total revenue ", "0"},
          {"cost of food ", "0"},
          {"cleaning ", "0"},
          {"laundry ", "0"},
          {"coverage for indirect cost ", "0"},
          {"total direct cost ", "42100"},
          {"gross margin ", "-42100"},
          {"total indirect cost ", "128333"},
          {"result on indirect cost ", "-128333"},
          {"profit/loss", "-170433"},
          {"taxes ", "0"},
          {"profit after taxes ", "-170433"}}},
        {"110 guests at 10 percent: one less",
         precision(110, 10, 100, 100, 10),
         {{"revenue on individual guests ", "3499"},
          {"revenue on groups ", "4499"},
          {"revenue a la carte ", "199"},
          {"cost of food ", "19"},
          {"coverage for indirect cost ", "9"}}},
        {"22 guests at 10 percent: one less", precision(22, 10, 25, 25, 1), {{"revenue on individual guests ", "174"}}},
        {"11 guests at 10 percent: coverage one less",
         precision(11, 10, 25, 25, 1),
         {{"coverage for indirect cost ", "0"}}},
        {"560 guests at 12 percent: coverage one less",
         precision(560, 12, 25, 25, 1),
         {{"coverage for indirect cost ", "59"}}},
        {"113 guests at 13 percent: exact", precision(113, 13, 25, 25, 1), {{"revenue on individual guests ", "875"}}},
        {"125 guests at 25 percent: exact", precision(125, 25, 25, 25, 1), {{"coverage for indirect cost ", "25"}}},
        {"a la carte 9", withALaCarte(9), {{"cost of food ", "0"}}},
        {"a la carte 10", withALaCarte(10), {{"cost of food ", "1"}}},
        {"a la carte 229", withALaCarte(229), {{"cost of food ", "22"}}},
        {"a la carte 230", withALaCarte(230), {{"cost of food ", "23"}}},
        {"profit/loss -5", profitOf(-5), {{"profit/loss", "-5"}, {"taxes ", "0"}, {"profit after taxes ", "-5"}}},
        {"profit/loss 0", profitOf(0), {{"profit/loss", "0"}, {"taxes ", "0"}, {"profit after taxes ", "0"}}},
        {"profit/loss 1", profitOf(1), {{"profit/loss", "1"}, {"taxes ", "0"}, {"profit after taxes ", "1"}}},
        {"profit/loss 2", profitOf(2), {{"taxes ", "0"}}},
        {"profit/loss 3", profitOf(3), {{"taxes ", "0"}, {"profit after taxes ", "3"}}},
        {"profit/loss 4", profitOf(4), {{"taxes ", "1"}, {"profit after taxes ", "3"}}},
        {"profit/loss 10", profitOf(10), {{"taxes ", "3"}, {"profit after taxes ", "7"}}},
        {"profit/loss 12345", profitOf(12345), {{"taxes ", "3703"}, {"profit after taxes ", "8642"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> amounts = Amounts(writtenSection(c.firm));
        // Stops the test if a line is missing or its amount cannot be read, before the lookups
        // below rely on the captions.
        ASSERT_EQ(amounts.size(), 24u);
        for (const auto& [caption, amount] : c.expected) {
            const auto found = amounts.find(caption);
            // An assertion rather than an expectation, since the next line dereferences the
            // iterator.
            ASSERT_NE(found, amounts.end()) << "no line \"" << caption << "\"";
            EXPECT_EQ(found->second, amount) << "line \"" << caption << "\"";
        }
        // The fixed lines are the same for every firm.
        EXPECT_EQ(amounts.at("market research "), "25000");
        EXPECT_EQ(amounts.at("depreciation "), "25000");
        EXPECT_EQ(amounts.at("total indirect cost "), "128333");
    }
}

} // namespace
