// "Read Students Disks" as a whole: the notices and the files of complete
// rounds, the order of opens and creations against the notices, and the ways
// a round ends early. Files live in a scratch directory; the balance file is
// found in the working directory, so each test moves there for its run.
#include "round/round_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "game/drive_session.h"
#include "game/drives/removable_drive.h"
#include "game/files/command_failure.h"
#include "game/state.h"
#include "round/seeded_random.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_operator.h"
#include "tests/support/working_directory_guard.h"

namespace {

namespace fs = std::filesystem;

// The random source of the fixture and the recomputed demand draw in expectedRound() both start
// from this value, so a new seed is changed here alone. It has to give a round with guests, which
// PlaysWholeRounds asserts.
constexpr std::uint64_t Seed = 1987;

const std::string OpeningNotice = "Simulating how to read the students decisions";
// Compared character by character, so the missing space after the full stop is part of the
// expected text.
const std::string FinalNotice = "All results computed.Now Press End and go into the resultfiles on the disk";

std::string DecisionNotice(int firm)
{
    return "I am reading the decisions of students group " + std::to_string(firm) + " now";
}

std::string ResultNotice(int firm)
{
    return "Computing and writing students resultfile " + std::to_string(firm) + " now";
}

// All decision notices come before the first result notice. For two firms the indexes are 0
// opening, 1 and 2 decisions, 3 and 4 results, 5 final; the tests below cut this list or insert
// waits into it by these positions. A count of 0 leaves only the opening and the final notice.
std::vector<OperatorEvent> RoundNotices(int firmCount)
{
    std::vector<OperatorEvent> notices{Notice(OpeningNotice)};
    for (int firm = 1; firm <= firmCount; ++firm)
        notices.push_back(Notice(DecisionNotice(firm)));
    for (int firm = 1; firm <= firmCount; ++firm)
        notices.push_back(Notice(ResultNotice(firm)));
    notices.push_back(Notice(FinalNotice));
    return notices;
}

// Entries 1 to 8, so that every entry shows up in its own place.
const std::string BalanceFileBytes = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n";

// Text a student might leave in the decisions file, odd bytes included.
const std::string DecisionsText = "group 1\r\nprice 80\nno line end \x01\xff";

// What every result file of a round must hold, worked out from the decisions
// the round drew (read back from the firm records) with whole-number
// arithmetic and the stated precision rule, not with the round's own writers.
class ExpectedRound {
public:
    // Must be built after the round has drawn its decisions, since it works from the firm records.
    // It keeps a reference to the state and reads more fields when a file text is asked for, so
    // use it before another round changes the records.
    ExpectedRound(const GameState& state, std::int32_t demandDraw) : state_(state)
    {
        const int count = state.firmCount;
        std::int64_t totalWeight = 0;
        std::int64_t summedDemand = 0;
        // A first pass for the totals, because every firm's share depends on the weights of all
        // firms.
        for (int firm = 1; firm <= count; ++firm) {
            totalWeight += whole(firm, FirmField::ShareWeight);
            summedDemand += whole(firm, FirmField::DemandContribution);
        }
        // Demand is what the firms bring in together, capped at the draw times the number of
        // firms. The draw is widened before the multiplication, so the product is made in 64 bits.
        demand = std::min<std::int64_t>(summedDemand, std::int64_t{demandDraw} * count);
        for (int firm = 1; firm <= count; ++firm) {
            // The share is cut to a whole percentage before it is applied, and the guests are cut
            // again. Weights 1 and 2 give 33 and 66 percent; of a demand of 1000 that makes 330
            // and 660 guests, and the last 10 go to no firm. Multiplying first and dividing once
            // would give other numbers.
            const std::int64_t share = 100 * whole(firm, FirmField::ShareWeight) / totalWeight;
            guests.push_back(share * demand / 100);
        }
    }

    std::int64_t demand = 0;
    std::vector<std::int64_t> guests; // index firm - 1

    // The order of the sections in the file. Each section begins with its own separator, so they
    // join without anything between them.
    std::string resultFile(int firm) const { return incomeStatement(firm) + balanceSection() + studies(firm); }

    std::string incomeStatement(int firm) const
    {
        const std::int64_t g = guests[firm - 1];
        const std::int64_t p = percentage(firm);
        // Guests split 35, 45 and 20 percent over the three kinds of revenue, and the price
        // includes the indirect cost percentage, which is divided out. With 200 guests, a price of
        // 80 and p = 20, the numerator is 200 * 35 * 80 = 560000, and 560000 / 120 is cut to 4666.
        // The factor 100 of the percentages cancels against the 100 in 100 + p.
        const std::int64_t individuals = revenueOf(g * 35 * whole(firm, FirmField::PriceIndividuals), p);
        const std::int64_t groups = revenueOf(g * 45 * whole(firm, FirmField::PriceGroups), p);
        const std::int64_t aLaCarte = revenueOf(g * 20 * whole(firm, FirmField::PriceDiner), p);
        // The same division for the part that covers indirect cost: 200 guests at p = 20 give 4000
        // / 120, cut to 33.
        const std::int64_t coverage = coverageOf(g * p, p);
        const std::int64_t ratio = whole(firm, FirmField::GuestPersRatio);
        const std::int64_t salary = whole(firm, FirmField::SalaryIncrease);
        const std::int64_t totalRevenue = individuals + groups + aLaCarte;
        // The terms stand in the order of the printed lines below, and each appears there again as
        // its own amount. Change a factor in both places, or the total no longer matches its
        // lines.
        const std::int64_t directCost =
            aLaCarte / 10 + 1500 * ratio + 8 * g + 4 * g + 10 * ratio + 25000 + 1500 * salary + 500 * salary;
        const std::int64_t grossMargin = totalRevenue - directCost;
        // 128333 is the sum of the four fixed indirect costs printed below: 25000 + 33333 + 30000
        // + 40000.
        const std::int64_t profitLoss = coverage + grossMargin - 128333;
        // Three tenths of a profit, cut to a whole number: a profit of 1005 pays 301. A loss or a
        // result of zero pays nothing.
        const std::int64_t taxes = profitLoss > 0 ? 3 * profitLoss / 10 : 0;
        // Captions bring their own trailing space. "profit/loss" has none, so its amount follows
        // directly, and the spelling "intrest" is expected as it stands. The byte comparison
        // depends on both.
        return Stars + line("*           INCOME STATEMENT        *") + Stars + line("REVENUE") + Stars +
               line("revenue on individual guests ", individuals) + line("revenue on groups ", groups) +
               line("revenue a la carte ", aLaCarte) + line("total revenue ", totalRevenue) + Stars +
               line("DIRECT COST") + Stars + line("cost of food ", aLaCarte / 10) + line("wages ", 1500 * ratio) +
               line("cleaning ", 8 * g) + line("laundry ", 4 * g) + line("uniforms ", 10 * ratio) +
               line("market research ", 25000) + line("sales reps ", 1500 * salary) +
               line("lease cars sales reps ", 500 * salary) + line("total direct cost ", directCost) +
               line("gross margin ", grossMargin) + Stars + line("coverage for indirect cost ", coverage) + Stars +
               line("depreciation ", 25000) + line("intrest ", 33333) + line("administrative department ", 30000) +
               line("management department ", 40000) + line("total indirect cost ", 128333) +
               line("result on indirect cost ", coverage - 128333) + line("profit/loss", profitLoss) +
               line("taxes ", taxes) + line("profit after taxes ", profitLoss - taxes) + Stars;
    }

    static std::string balanceSection()
    {
        // The entries of BalanceFileBytes are not printed in file order: the assets take 1, 2, 3
        // and 7, the liabilities 4, 5, 6 and 8. Both totals are read from the file, not added up,
        // as 1 + 2 + 3 is not 7. No separator closes the section, because the studies open with
        // one.
        return Stars + line("*          BALANCE                *") + Stars + line("buildings ", 1) +
               line("cash and bank ", 2) + line("debts ", 3) + line("total ", 7) + Stars + line("shares ", 4) +
               line("debts ", 5) + line("reserve ", 6) + line("total ", 8);
    }

    // The studies of the file of firm c: all eleven, as every drawn firm orders them.
    std::string studies(int c) const
    {
        // The separators between blocks are not uniform. rows() ends with one and each block adds
        // another, so two stand between the three price studies. From advertising on, a block also
        // opens with one of its own, which makes three.
        std::string text = Stars + line("*      market research studies ordered         *") + Stars;
        text += Stars + line("* INDUSTRY PRICES MEDIUM PENSION INDIVIDUALS* ") + Stars +
                rows("* INDUSTRY FARES FIRM 1 TO :", FirmField::PriceIndividuals, c) + Stars;
        text += line("* INDUSTRY PRICES MEDIUM PENSION GROUPS* ") + Stars +
                rows("* INDUSTRY FARES FIRM 1 TO :", FirmField::PriceGroups, c) + Stars;
        text += line("* INDUSTRY PRICES DINER * ") + Stars +
                rows("* INDUSTRY FARES FIRM 1 TO :", FirmField::PriceDiner, c) + Stars;
        text += Stars + line("* INDUSTRY ADVERTISING * ") + Stars +
                rows("* INDUSTRY ADVERTISING FIRM 1 TO :", FirmField::Advertising, c) + Stars;
        text += Stars + line("* INDUSTRY PROMOTION * ") + Stars +
                rows("* INDUSTRY PROMOTION FIRM 1 TO :", FirmField::Promotion, c) + Stars;
        text += Stars + line("* INDUSTRY SALES REPS * ") + Stars +
                rows("* INDUSTRY SALESREPS FIRM 1 TO :", FirmField::SalesReps, c) + Stars;
        text += Stars + line("* INDUSTRY INTERACTIVE MARKETING * ") + Stars +
                rows("* INDUSTRY INTERACTIVE MARKETING FIRM 1 TO :", FirmField::InteractiveMarketing, c) + Stars;
        text += Stars + line("* INDUSTRY SALARY INCREASE * ") + Stars +
                rows("* INDUSTRY SALARY INCREASE FIRM 1 TO :", FirmField::SalaryIncrease, c) + Stars;
        // The one block without rows. Its caption has no space after the colon because realForm()
        // begins with one, and it writes both closing separators itself, since no rows() call
        // supplies the first.
        text += Stars + line("* INDUSTRY DEMAND * ") + Stars + line("INDUSTRY DEMAND AMOUNTED TO:" + realForm(demand)) +
                Stars + Stars;
        text += Stars + line("* INDUSTRY INDIRECT COST * ") + Stars +
                rows("* INDIRECT COST FIRM 1 TO :", FirmField::IndirectCost, c) + Stars;
        text += Stars + line("* INDUSTRY GUEST/PERS RATIO * ") + Stars +
                rows("* RATIO FIRM 1 TO :", FirmField::GuestPersRatio, c) + Stars;
        return text;
    }

private:
    // Not a copy: the state must outlive this object.
    const GameState& state_;

    static inline const std::string Stars = std::string(50, '*') + "\r\n";

    static std::string line(const std::string& text) { return text + "\r\n"; }
    // Puts nothing between caption and amount; a caption that needs a space ends with one.
    static std::string line(const std::string& caption, std::int64_t amount)
    {
        return caption + std::to_string(amount) + "\r\n";
    }

    std::int64_t whole(int firm, int field) const
    {
        const double value = state_.firms[firm].field(field);
        // A field that is not whole would make the integer arithmetic meaningless, so it is
        // reported with its firm and field. The check does not stop the test: the cut value is
        // still returned. The indirect cost goes through percentage() instead, as it may be a
        // fraction by now.
        EXPECT_EQ(value, std::trunc(value)) << "firm " << firm << " field " << field;
        return static_cast<std::int64_t>(value);
    }

    // The indirect cost percentage, whether the field still holds it or the
    // results pass has made it a fraction.
    std::int64_t percentage(int firm) const
    {
        const double value = state_.firms[firm].field(FirmField::IndirectCost);
        // The size tells the two forms apart: 15 is still a percentage, 0.15 has been divided.
        // This holds as long as percentages are at least 1 and below 100.
        if (value >= 1)
            return static_cast<std::int64_t>(value);
        // Rounded, not cut: 0.29 * 100 comes out just below 29 in floating point, and a cast would
        // make it 28.
        return std::llround(value * 100);
    }

    // numerator / (100 + p) cut toward zero; where that division is exact and
    // not zero, one less for the percentages at which the extended arithmetic
    // falls just short.
    static std::int64_t shortOf(std::int64_t numerator, std::int64_t p, const std::set<std::int64_t>& shortAt)
    {
        const std::int64_t quotient = numerator / (100 + p);
        // An example with p = 10: 5500 / 110 is exactly 50, and as 10 is in the list the result is
        // 49. 5501 / 110 has a remainder and stays 50. With p = 20, which is not in the list, 6000
        // / 120 stays 50. Zero is left alone, so no amount becomes -1.
        if (quotient != 0 && numerator % (100 + p) == 0 && shortAt.count(p) != 0)
            return quotient - 1;
        return quotient;
    }
    static std::int64_t revenueOf(std::int64_t numerator, std::int64_t p)
    {
        // This list and the one for coverage are not the same: 23, 26 and 27 fall short only here,
        // 21 and 24 only there. They cannot be merged into one.
        return shortOf(numerator, p, {10, 11, 12, 14, 23, 26, 27, 29});
    }
    static std::int64_t coverageOf(std::int64_t numerator, std::int64_t p)
    {
        return shortOf(numerator, p, {10, 11, 12, 14, 21, 24, 29});
    }

    // The 23-character real form of a positive whole number or zero.
    static std::string realForm(std::int64_t value)
    {
        if (value == 0)
            return " 0.00000000000000E+0000";
        const std::string digits = std::to_string(value);
        // The exponent is the number of digits after the first, padded to four places. For 18230
        // it is 4, written 0004.
        std::string exponent = std::to_string(digits.size() - 1);
        exponent.insert(0, 4 - exponent.size(), '0');
        std::string mantissa = digits.substr(1);
        // Fourteen digits follow the point, filled up with zeros: 18230 becomes "
        // 1.82300000000000E+0004". With the leading space that is 1 + 1 + 1 + 14 + 2 + 4 = 23
        // characters. A value of more than 15 digits would lose its last ones here.
        mantissa.resize(14, '0');
        return " " + digits.substr(0, 1) + "." + mantissa + "E+" + exponent;
    }

    std::string rows(const std::string& caption, int field, int c) const
    {
        // The caption line ends in the number of firms, which is also the number of rows that
        // follow.
        std::string text = line(caption, state_.firmCount);
        for (int firm = 1; firm <= state_.firmCount; ++firm) {
            text += std::to_string(firm) + " ";
            // Every other study prints plain whole numbers; only the indirect cost depends on
            // which firm's file is being written.
            if (field != FirmField::IndirectCost) {
                text += line(std::to_string(whole(firm, field)));
                continue;
            }
            // Firms up to c have been through the results pass: a fraction.
            const std::string p = std::to_string(percentage(firm));
            // In the file of firm 2, percentages of 15, 22 and 27 for three firms print as 0.15,
            // 0.22 and 27.00. Putting "0." in front is right only for two-digit percentages.
            text += line(firm <= c ? "0." + p : p + ".00");
        }
        return text + Stars;
    }
};

class RoundDriverTest : public ::testing::Test {
protected:
    // Every test starts with a market of two firms and a readable balance file, but no decisions
    // file. The balance file goes into the scratch directory itself, where the round runs; the
    // parameters go onto the disk folder inside it.
    RoundDriverTest()
    {
        WriteFileBytes(scratch.file("balancefile"), BalanceFileBytes);
        writeParameters(2);
    }

    void writeParameters(int firmCount)
    {
        // The market name on the first line, the number of firms on the second.
        writeOnDisk("parameters", "market\r\n" + std::to_string(firmCount) + "\r\n");
    }
    void writeOnDisk(const std::string& name, const std::string& bytes) { WriteFileBytes(onDisk(name), bytes); }
    std::string readOnDisk(const std::string& name) const { return ReadFileBytes(onDisk(name)); }
    std::string onDisk(const std::string& name) const { return disk + "/" + name; }
    std::string resultName(int firm) const { return "resultfile" + std::to_string(firm); }

    // A set, since a directory is listed in no particular order. Comparing it whole also catches
    // files that should not be there.
    std::set<std::string> diskContents() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(disk))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Throws CommandFailure when the round ends early. Tests that expect that use runFailing().
    void run() { ReadStudentsDisks(state, op, random); }

    // Runs the round expecting it to fail; returns the failure's text.
    std::string runFailing()
    {
        // Only a CommandFailure counts as the round failing; another kind of exception passes
        // through and fails the test. The empty text returned after a round that did not fail
        // matches none of the expected messages.
        try {
            run();
        } catch (const CommandFailure& failure) {
            return failure.message();
        }
        ADD_FAILURE() << "the round did not fail";
        return {};
    }

    // Gets the demand draw again from a fresh generator with the same seed, as its first draw with
    // bound 2800. That matches the round because the fixture's source starts over from the seed at
    // each re-seed, and one comes right before the allocation draws. Call it after run().
    ExpectedRound expectedRound() const { return ExpectedRound(state, SeededRandom(Seed).draw(2800)); }

    // The order of these members matters. The guard and the disk folder need the scratch
    // directory, and the state needs the file system and the disk; destruction runs the other way,
    // so the guard goes before the directory it was given.
    ScratchDirectory scratch;
    WorkingDirectoryGuard workingDirectory{scratch.path()};
    std::string disk = scratch.makeDirectory("disk");
    FailingFileSystem fileSystem;
    GameState state{fileSystem, disk};
    ScriptedOperator op;
    FixedSeedRandom random{Seed};
};

TEST_F(RoundDriverTest, PlaysWholeRounds)
{
    // All three rounds run on the same state and disk, going from two firms down to one and up to
    // a full table, so anything left from an earlier round would show in the next files.
    for (int firmCount : {2, 1, MaxFirms}) {
        SCOPED_TRACE(firmCount);
        writeParameters(firmCount);
        writeOnDisk("decisions", DecisionsText);
        op.events.clear();

        run();

        EXPECT_EQ(op.events, RoundNotices(firmCount));
        const ExpectedRound expected = expectedRound();
        ASSERT_GT(expected.demand, 0) << "pick a seed whose round has guests";
        // The state keeps the demand as a floating-point number; the comparison is exact because
        // the value is whole.
        EXPECT_EQ(state.industryDemand, static_cast<double>(expected.demand));
        for (int firm = 1; firm <= firmCount; ++firm) {
            SCOPED_TRACE(firm);
            EXPECT_EQ(readOnDisk(resultName(firm)), expected.resultFile(firm));
        }
        // The round reads past the decisions file and leaves its bytes alone, including the last
        // line without a line end.
        EXPECT_EQ(readOnDisk("decisions"), DecisionsText);
        EXPECT_EQ(state.marketName, "market");
        // The counter ends one past the last firm: 3 after a round of two.
        EXPECT_EQ(state.currentFirm, firmCount + 1);
        EXPECT_EQ(state.files.errorCode(), 0);
        // A whole round leaves no file open for the next command.
        for (const TextFileHandle* handle :
             {&state.parametersFile, &state.resultFile, &state.decisionsFile, &state.balanceFile})
            EXPECT_FALSE(handle->isOpen());
    }
}

// What was open and what was on the disk when each notice showed.
struct NoticeMoment {
    std::string notice;
    bool decisionsOpen;
    bool resultOpen;
    std::string resultFile1;
    std::string resultFile2;
};

// A random source that notes, at each re-seed, whether the decisions file is open.
class WatchingRandom final : public RandomSource {
public:
    // Holds both by reference and passes every call on, so the round draws the same numbers as
    // without it.
    WatchingRandom(GameState& state, RandomSource& inner) : state_(state), inner_(inner) {}

    void reseedFromClock() override
    {
        // Noted before the inner source is re-seeded, so the entry shows the state at the moment
        // of the call.
        decisionsOpenAtReseed.push_back(state_.decisionsFile.isOpen());
        inner_.reseedFromClock();
    }
    std::int32_t draw(std::int32_t bound) override { return inner_.draw(bound); }

    std::vector<bool> decisionsOpenAtReseed;

private:
    GameState& state_;
    RandomSource& inner_;
};

TEST_F(RoundDriverTest, OpensAndCreatesFilesInTheOrderOfTheNotices)
{
    writeOnDisk("decisions", DecisionsText);
    // Recognisable old contents, so a result file that is created or emptied too early shows at
    // the notice where it happened.
    writeOnDisk("resultfile1", "old 1");
    writeOnDisk("resultfile2", "old 2");
    std::vector<NoticeMoment> moments;
    // Runs while the notice is showing, before the round goes on. The files are read from the disk
    // itself, so text that the round still holds in memory would be missing here.
    op.onNotice = [&](const std::string& notice) {
        moments.push_back({notice, state.decisionsFile.isOpen(), state.resultFile.isOpen(), readOnDisk("resultfile1"),
                           readOnDisk("resultfile2")});
    };
    WatchingRandom watching(state, random);

    ReadStudentsDisks(state, op, watching);

    // The decisions file is open while each firm's decisions are drawn, and
    // closed again before the allocation draws.
    EXPECT_EQ(watching.decisionsOpenAtReseed, (std::vector<bool>{true, true, false}));
    const std::string final1 = readOnDisk("resultfile1");
    const std::string final2 = readOnDisk("resultfile2");
    // Asserted, because the loop below indexes moments by the expected list.
    ASSERT_EQ(moments.size(), 6u);
    // There is no column for the result file being open: it must be closed at every notice, which
    // the loop checks for all of them.
    struct Expected {
        std::string notice;
        bool decisionsOpen;
        std::string resultFile1;
        std::string resultFile2;
    };
    const std::vector<Expected> expected{
        {OpeningNotice, false, "old 1", "old 2"},
        {DecisionNotice(1), true, "old 1", "old 2"},
        {DecisionNotice(2), true, "old 1", "old 2"},
        // Nothing is created until the operator has put the firm's disk in.
        {ResultNotice(1), false, "old 1", "old 2"},
        // The previous firm's file is complete on the disk before the next notice.
        {ResultNotice(2), false, final1, "old 2"},
        {FinalNotice, false, final1, final2},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].notice);
        EXPECT_EQ(moments[i].notice, expected[i].notice);
        EXPECT_EQ(moments[i].decisionsOpen, expected[i].decisionsOpen);
        EXPECT_FALSE(moments[i].resultOpen);
        EXPECT_EQ(moments[i].resultFile1, expected[i].resultFile1);
        EXPECT_EQ(moments[i].resultFile2, expected[i].resultFile2);
    }
}

TEST_F(RoundDriverTest, RoundsWithoutFirms)
{
    struct Case {
        const char* name;
        std::string parameters;
    };
    const std::vector<Case> cases{
        {"a count of 0", "market\r\n0\r\n"},
        {"a negative count", "market\r\n-3\r\n"},
        {"an empty parameters file", ""},
        {"no number after the name", "market\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeOnDisk("parameters", c.parameters);
        op.events.clear();
        // A marker value: with no firms the counter is never set, so 7 must still be there
        // afterwards. A round with firms would leave the count plus one.
        state.currentFirm = 7;

        run();

        // Only the opening and the final notice; the round ends normally and does not report a
        // failure.
        EXPECT_EQ(op.events, RoundNotices(0));
        EXPECT_EQ(state.currentFirm, 7);
        EXPECT_EQ(diskContents(), std::set<std::string>{"parameters"});
        EXPECT_EQ(readOnDisk("parameters"), c.parameters);
    }
}

TEST_F(RoundDriverTest, RefusesMoreFirmsThanTheTableHolds)
{
    // One more than the table of 10 holds.
    writeParameters(11);
    // Markers for the checks below: a refused round must leave the firm records and the counter as
    // they were.
    state.firms[1].field(FirmField::PriceIndividuals) = 99;
    state.currentFirm = 7;

    EXPECT_EQ(runFailing(), "11 firms are too many: a market has at most 10");

    EXPECT_EQ(op.events, std::vector<OperatorEvent>{Notice(OpeningNotice)});
    EXPECT_EQ(diskContents(), std::set<std::string>{"parameters"});
    // No re-seed means that the refusal came before any decision was drawn.
    EXPECT_EQ(random.reseedCount(), 0);
    EXPECT_EQ(state.firms[1].field(FirmField::PriceIndividuals), 99);
    EXPECT_EQ(state.currentFirm, 7);
    // The parameters file has been read by then and must be closed even though the round fails.
    EXPECT_FALSE(state.parametersFile.isOpen());
}

// A balance file that cannot be read ends the round before the results pass,
// with the text firm 1's read would give: no result file has been touched, so
// the students keep their previous results.
TEST_F(RoundDriverTest, AnUnreadableBalanceFileEndsTheRoundBeforeAnyResultFileIsTouched)
{
    struct Case {
        const char* name;
        // Returns nothing on purpose: the ASSERT_EQ in the FIFO case works only in a function
        // returning void, and on failure it leaves that function, not the test.
        std::function<void(const std::string& path)> make;
        const char* text;
    };
    // 21 is EISDIR on Linux, which reading a directory gives. The device and the FIFO have to be
    // refused by their kind: /dev/zero never ends, and opening a FIFO for reading can wait forever
    // for a writer.
    const Case cases[] = {
        {"missing", [](const std::string&) {}, "File not found"},
        {"a word in entry 3", [](const std::string& path) { WriteFileBytes(path, "1\r\n2\r\nthree\r\n"); },
         "Invalid numeric input"},
        {"a directory", [](const std::string& path) { fs::create_directory(path); }, "I/O error 21"},
        {"a link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         "Not a regular file"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "Not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left, be it a file, a directory or a link; a link is
        // removed itself, not its target. For the "missing" case this is the whole preparation.
        fs::remove_all(scratch.file("balancefile"));
        c.make(scratch.file("balancefile"));
        writeOnDisk("resultfile1", "old 1");
        writeOnDisk("resultfile2", "old 2");
        op.events.clear();

        EXPECT_EQ(runFailing(), c.text);

        std::vector<OperatorEvent> notices = RoundNotices(2);
        // The decisions of both firms are read before the balance file is checked, so three
        // notices show and no result notice does.
        notices.resize(3); // up to the decision notice of firm 2
        EXPECT_EQ(op.events, notices);
        state.abandonOpenFiles();
        EXPECT_EQ(readOnDisk("resultfile1"), "old 1");
        EXPECT_EQ(readOnDisk("resultfile2"), "old 2");
        // The results pass turns the percentage into a fraction, 15 into 0.15. A whole number here
        // therefore shows that the pass never began for firm 1.
        EXPECT_EQ(state.firms[1].field(FirmField::IndirectCost),
                  std::trunc(state.firms[1].field(FirmField::IndirectCost)))
            << "firm 1's indirect cost is still a percentage";
    }
}

// Once the check has passed, the per-firm reads stay: each result file gets
// the balance file as it is when that firm's results are written.
TEST_F(RoundDriverTest, EachFirmStillReadsTheBalanceFileAsItIsThen)
{
    op.onNotice = [&](const std::string& notice) {
        // By this notice firm 1's file is complete and firm 2's balance has not been read yet.
        // Only entry 1 changes, from 1 to 9.
        if (notice == ResultNotice(2))
            WriteFileBytes(scratch.file("balancefile"), "9\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
    };
    run();
    // The line ends in the search text pin the whole line, so "buildings 1" cannot match the start
    // of a longer number.
    EXPECT_NE(readOnDisk("resultfile1").find("\r\nbuildings 1\r\n"), std::string::npos);
    EXPECT_NE(readOnDisk("resultfile2").find("\r\nbuildings 9\r\n"), std::string::npos);
}

TEST_F(RoundDriverTest, DiskPulledDuringANotice)
{
    struct Case {
        std::string pulledAt; // empty: no disk from the start
        std::size_t noticesShown;
        std::set<std::string> resultFilesLeft;
    };
    // The counts follow from the notice order: pulled at firm 1's decisions, the opening and that
    // notice have shown; at firm 2's results, the opening, two decisions and two results. By then
    // firm 1's file is finished and has to stay on the disk.
    const std::vector<Case> cases{
        {"", 1, {}},
        {DecisionNotice(1), 2, {}},
        {ResultNotice(2), 5, {"resultfile1"}},
    };
    const std::string pulled = scratch.path() + "/pulled";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pulledAt.empty() ? "no disk" : c.pulledAt);
        fs::remove_all(pulled);
        // diskContents() returns its own set, so removing files does not disturb the loop. The
        // parameters stay, as the next case needs them.
        for (const std::string& name : diskContents())
            if (name != "parameters")
                fs::remove(onDisk(name));
        op.events.clear();
        // The empty pulledAt of the first case equals no notice, so the disk is moved only once,
        // before the run.
        op.onNotice = [&](const std::string& notice) {
            if (notice == c.pulledAt)
                fs::rename(disk, pulled);
        };
        if (c.pulledAt.empty())
            fs::rename(disk, pulled);

        EXPECT_EQ(runFailing(), "Invalid filename");

        std::vector<OperatorEvent> notices = RoundNotices(2);
        notices.resize(c.noticesShown);
        EXPECT_EQ(op.events, notices);
        // Puts the disk back under its old name, both to inspect what was left on it and to have
        // it in place for the next case.
        fs::rename(pulled, disk);
        std::set<std::string> left = diskContents();
        left.erase("parameters");
        EXPECT_EQ(left, c.resultFilesLeft);
        if (c.resultFilesLeft.count("resultfile1") != 0) {
            // The file of firm 1 is whole even though the round failed later. The expected text
            // can still be worked out, because the decisions of both firms were drawn and
            // percentage() takes firm 2's indirect cost in either form.
            EXPECT_EQ(readOnDisk("resultfile1"), expectedRound().resultFile(1));
        }
        state.abandonOpenFiles();
    }
}

// Drive a: as the stick in the computer: two sticks, each with its firm file,
// the parameters on the first.
class StickRoundTest : public RoundDriverTest {
protected:
    StickRoundTest()
    {
        // The members are ready before this body runs, so the drive can be handed over here. From
        // now on the round looks for its files on the plugged sticks; the disk folder of the base
        // fixture stays as a witness that nothing is written there.
        state.useDrive(drive);
        WriteFileBytes(stick1 + "/parameters", "market\r\n2\r\n");
        // The firm file tells whose stick it is: the market's name comes first and the firm's
        // number last, so "market21" is firm 1's and "market22" firm 2's.
        WriteFileBytes(stick1 + "/firmfile", "market21");
        WriteFileBytes(stick2 + "/firmfile", "market22");
    }

    // Pulls before it plugs, so the two sticks are never in together.
    void swap(const std::string& out, const std::string& in)
    {
        volumes.pull(out);
        volumes.plug(in);
    }

    std::set<std::string> contents(const std::string& folder) const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The drive refers to the volumes and the file system, so it is declared after them.
    std::string stick1 = scratch.makeDirectory("s1");
    std::string stick2 = scratch.makeDirectory("s2");
    FakeVolumes volumes;
    RemovableDrive drive{volumes, fileSystem, ""};
};

TEST_F(StickRoundTest, EachFirmOnItsOwnStickAndTheWrongStickWaitedOut)
{
    volumes.plug(stick1);
    // Firm 2's decisions are opened right after firm 1's notice; its results
    // notice finds firm 2's stick still in.
    op.onNotice = [&](const std::string& notice) {
        if (notice == DecisionNotice(1))
            swap(stick1, stick2);
        if (notice == ResultNotice(2))
            swap(stick1, stick2);
    };
    // Called at firm 1's results, where firm 2's stick is still in. Returning nullopt does not end
    // the wait: the drive looks again and now finds firm 1's stick.
    op.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
        swap(stick2, stick1);
        return std::nullopt;
    };

    run();

    std::vector<OperatorEvent> events = RoundNotices(2);
    // Position 4 is right after firm 1's result notice. It is the only wait: at firm 2's results
    // the notice handler has already changed the sticks.
    events.insert(events.begin() + 4, Wait("This disk holds firm 2 of market market. Insert the disk of firm 1."));
    EXPECT_EQ(op.events, events);
    EXPECT_EQ(contents(stick1), (std::set<std::string>{"parameters", "firmfile", "resultfile1"}));
    EXPECT_EQ(contents(stick2), (std::set<std::string>{"firmfile", "resultfile2"}));
    EXPECT_EQ(ReadFileBytes(stick1 + "/resultfile1"), expectedRound().resultFile(1));
    EXPECT_EQ(ReadFileBytes(stick2 + "/resultfile2"), expectedRound().resultFile(2));
    // The plain folder still holds nothing but the parameters that the base fixture wrote.
    EXPECT_EQ(diskContents(), (std::set<std::string>{"parameters"}));
}

TEST_F(StickRoundTest, CancellingAWaitEndsTheRoundWithNoDisk)
{
    struct Case {
        const char* name;
        bool stickAtStart;
        std::vector<OperatorEvent> events;
    };
    const Case cases[] = {
        {"no stick for the parameters",
         false,
         {Notice(OpeningNotice), Wait("Insert the disk of firm 1: it holds the parameters file.")}},
        {"firm 2's stick at firm 1's results",
         true,
         {Notice(OpeningNotice), Notice(DecisionNotice(1)), Notice(DecisionNotice(2)), Notice(ResultNotice(1)),
          Wait("This disk holds firm 2 of market market. Insert the disk of firm 1.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes out every stick a previous case left in, so each case sets its own start.
        volumes.volumes.clear();
        if (c.stickAtStart)
            volumes.plug(stick1);
        op.events.clear();
        op.onNotice = [&](const std::string& notice) {
            if (notice == DecisionNotice(1))
                swap(stick1, stick2);
        };
        // Cancels at the first wait. No result file is finished at that point in either case, so
        // the round stops without a further question.
        op.onWait = [](const std::string&) { return DiskWaitEnd::Cancelled; };

        EXPECT_EQ(runFailing(), "No disk in drive a:");
        EXPECT_EQ(op.events, c.events);
        // Firm 2's stick gets no result file, whether or not it was in when the round ended.
        EXPECT_EQ(contents(stick2), (std::set<std::string>{"firmfile"}));
        state.abandonOpenFiles();
    }
}

// Firm 1's stick is still in at firm 2's results: firm 1 has this round's
// results by then, so Cancel asks before the round stops.
TEST_F(StickRoundTest, CancelAfterAResultFileAsksBeforeItStops)
{
    // The last text says how far the round has come. The same sentence follows "Stopped by the
    // operator." in the failure, so the two have to be kept alike.
    const OperatorEvent wait = Wait("This disk holds firm 1 of market market. Insert the disk of firm 2.", false,
                                    "Firm 1 has this round's results; firm 2 keeps the last round's.");
    const std::string Stopped =
        "Stopped by the operator. Firm 1 has this round's results; firm 2 keeps the last round's.";
    struct Case {
        const char* name;
        std::deque<bool> stopAnswers; // true: "Stop"
        int stopQuestions;
        std::string failure;
        std::set<std::string> stick2After;
    };
    // Each answer belongs to one Cancel. In the second case the one answer is "Keep waiting", and
    // the next wait brings the stick, so the round completes. In the third, three cancels ask
    // three questions and the last answer stops it.
    const Case cases[] = {
        {"stop", {true}, 1, Stopped, {"firmfile"}},
        {"keep waiting, then the stick comes", {false}, 1, "(no failure)", {"firmfile", "resultfile2"}},
        {"keep waiting twice, then stop", {false, false, true}, 3, Stopped, {"firmfile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(stick1 + "/resultfile1");
        fs::remove(stick2 + "/resultfile2");
        volumes.volumes.clear();
        volumes.plug(stick1);
        op.events.clear();
        // The operator object is shared by all the cases, so the count has to start again for
        // each.
        op.stopQuestions = 0;
        // Firm 1's stick goes back in during its own result notice, so its file is written without
        // a wait. Nobody changes it at firm 2's notice, which brings about the wait under test.
        op.onNotice = [&](const std::string& notice) {
            if (notice == DecisionNotice(1))
                swap(stick1, stick2);
            if (notice == ResultNotice(1))
                swap(stick2, stick1);
        };
        // Cancel each time; after the last "Keep waiting" the stick is put in.
        std::size_t cancels = 0;
        op.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
            // The count is compared before it goes up: with one answer, the first call cancels and
            // the second changes the sticks.
            if (cancels++ < c.stopAnswers.size())
                return DiskWaitEnd::Cancelled;
            swap(stick1, stick2);
            return std::nullopt;
        };
        op.stopAnswers = c.stopAnswers;

        std::string failure = "(no failure)";
        try {
            run();
        } catch (const CommandFailure& caught) {
            failure = caught.message();
        }

        EXPECT_EQ(failure, c.failure);
        std::vector<OperatorEvent> events = RoundNotices(2);
        // Position 5 is after firm 2's result notice. One wait is expected even in the case with
        // three cancels: going on waiting does not show a new one.
        events.insert(events.begin() + 5, wait);
        // Keeps the events up to and including the wait; a stopped round never shows the final
        // notice.
        if (c.failure != "(no failure)")
            events.resize(6);
        EXPECT_EQ(op.events, events);
        EXPECT_EQ(op.stopQuestions, c.stopQuestions);
        EXPECT_EQ(contents(stick1), (std::set<std::string>{"parameters", "firmfile", "resultfile1"}));
        EXPECT_EQ(contents(stick2), c.stick2After);
        state.abandonOpenFiles();
    }
}

// The parameters file is on firm 1's stick: with every stick in (firm 2's
// mounted last), that one is read without asking; with only other firms'
// sticks in, the round waits for it, and with several of them it does not
// ask which one is drive a:.
TEST_F(StickRoundTest, TheParametersAreReadFromFirm1sStick)
{
    const std::string other = scratch.makeDirectory("other");
    // Also a firm 2, but of a market called sea, so the number of the firm alone does not make a
    // stick the right one.
    WriteFileBytes(other + "/firmfile", "sea22");
    // The text for several wrong sticks. With just one in, the wait begins by naming what that
    // stick holds, as the third case expects.
    const std::string InsertFirm1 = "Insert the disk of firm 1: it holds the parameters file.";
    struct Case {
        const char* name;
        std::vector<std::string> in;       // at the start, mounted in this order
        std::vector<OperatorEvent> before; // between the opening notice and firm 1's decisions
    };
    const Case cases[] = {
        {"every stick in a hub", {stick1, stick2}, {}},
        {"every stick in, firm 1's mounted first", {stick2, stick1}, {}},
        {"only firm 2's stick",
         {stick2},
         {Wait("This disk holds firm 2 of market market. Insert the disk of firm 1: it holds the parameters file.")}},
        {"firm 2's stick and another market's", {stick2, other}, {Wait(InsertFirm1)}},
        {"another market's and firm 2's", {other, stick2}, {Wait(InsertFirm1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(stick1 + "/resultfile1");
        fs::remove(stick2 + "/resultfile2");
        volumes.volumes.clear();
        for (const std::string& stick : c.in)
            volumes.plug(stick);
        // In since before the command, as in a hub: none of them is new.
        drive.noticeDismissed();
        drive.noticeDismissed();
        op.events.clear();
        op.onNotice = {};
        // Adds firm 1's stick without pulling the others, so after the wait the round has to pick
        // the right stick among all those that are in.
        op.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
            volumes.plug(stick1);
            return std::nullopt;
        };

        run();

        std::vector<OperatorEvent> events = RoundNotices(2);
        // Position 1 is right after the opening notice. For the cases without a wait the range is
        // empty and nothing is inserted.
        events.insert(events.begin() + 1, c.before.begin(), c.before.end());
        EXPECT_EQ(op.events, events);
        EXPECT_EQ(ReadFileBytes(stick1 + "/resultfile1"), expectedRound().resultFile(1));
        EXPECT_EQ(ReadFileBytes(stick2 + "/resultfile2"), expectedRound().resultFile(2));
        // The other market's stick must stay as it was, even when it was in during the whole
        // round.
        EXPECT_EQ(contents(other), std::set<std::string>{"firmfile"});
    }
}

TEST_F(RoundDriverTest, AMissingDecisionsFileIsPassedOver)
{
    // The fixture writes no decisions file, so this runs without one.
    run();

    EXPECT_EQ(op.events, RoundNotices(2));
    EXPECT_EQ(diskContents(), (std::set<std::string>{"parameters", "resultfile1", "resultfile2"}));
    EXPECT_EQ(readOnDisk("resultfile2"), expectedRound().resultFile(2));
    EXPECT_FALSE(state.decisionsFile.isOpen());
}

TEST_F(RoundDriverTest, RunningTwiceDividesTheIndirectCostOncePerRun)
{
    run();
    // Kept from the first run for comparison, as the second run overwrites the record.
    const double fractionAfterFirstRun = state.firms[1].field(FirmField::IndirectCost);
    const std::string firstFile = readOnDisk("resultfile2");

    run();

    // The bounds make sure that exactly one division by 100 took place: a percentage such as 15
    // has become 0.15, where a second division would give 0.0015.
    ASSERT_GE(fractionAfterFirstRun, 0.1);
    ASSERT_LT(fractionAfterFirstRun, 0.3);
    EXPECT_EQ(state.firms[1].field(FirmField::IndirectCost), fractionAfterFirstRun);
    // Both firms have the same fraction, because the source starts over from the same seed before
    // each firm's decisions.
    EXPECT_EQ(state.firms[2].field(FirmField::IndirectCost), fractionAfterFirstRun);
    // The same seed replays the same round: nothing of the first run carries over.
    EXPECT_EQ(readOnDisk("resultfile2"), firstFile);
}

TEST_F(RoundDriverTest, EachResultFileIsWrittenInOneOrTwoCallsAndSyncedBeforeTheNextNotice)
{
    writeParameters(MaxFirms);
    writeOnDisk("decisions", DecisionsText);
    std::vector<std::size_t> logAtNotice;
    // Notes how many system calls had been made when each notice showed. The calls between two
    // neighbouring entries are the work done after the first of the two notices.
    op.onNotice = [&](const std::string&) { logAtNotice.push_back(fileSystem.log().size()); };
    fileSystem.resetCounts();

    run();

    const std::vector<SysCall>& log = fileSystem.log();
    ASSERT_EQ(logAtNotice.size(), 2u * MaxFirms + 2);
    // A closing entry, so that the work after the final notice has an end as well.
    logAtNotice.push_back(log.size());
    for (std::size_t notice = 0; notice + 1 < logAtNotice.size(); ++notice) {
        SCOPED_TRACE(notice);
        const auto from = log.begin() + static_cast<std::ptrdiff_t>(logAtNotice[notice]);
        const auto to = log.begin() + static_cast<std::ptrdiff_t>(logAtNotice[notice + 1]);
        const auto writes = std::count(from, to, SysCall::Write);
        // With 10 firms, index 0 is the opening, 1 to 10 are the decisions, 11 to 20 the results
        // and 21 the final notice.
        const bool resultsStep = notice > MaxFirms && notice <= 2u * MaxFirms;
        if (!resultsStep) {
            // Nothing is written outside the results steps.
            EXPECT_EQ(writes, 0);
            continue;
        }
        EXPECT_GE(writes, 1);
        // A writer that sent each line to the disk by itself would need far more than two calls.
        EXPECT_LE(writes, 2);
        // Searches backwards for the last write of the step. base() of the reverse iterator points
        // just past that write, so only a sync that comes after it counts; one between two writes
        // would not cover the second.
        const auto lastWrite =
            std::find(std::make_reverse_iterator(to), std::make_reverse_iterator(from), SysCall::Write);
        EXPECT_NE(std::find(lastWrite.base(), to, SysCall::Sync), to) << "no sync after the last write";
    }
}

TEST_F(RoundDriverTest, AFailedWriteOrSyncEndsTheFirstFirm)
{
    struct Case {
        SysCall kind;
        int error;
        const char* message;
    };
    // The numbers in the messages are the Linux values of these errors: ENOSPC is 28 and EIO is 5.
    const std::vector<Case> cases{
        {SysCall::Write, ENOSPC, "I/O error 28"},
        {SysCall::Sync, EIO, "I/O error 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Removes the failure set by the previous case, so that just one kind of call fails at a
        // time.
        fileSystem.clearFailures();
        fileSystem.failEvery(c.kind, c.error);
        op.events.clear();

        EXPECT_EQ(runFailing(), c.message);

        std::vector<OperatorEvent> notices = RoundNotices(2);
        // The opening, both decision notices and firm 1's result notice: the failure shows while
        // firm 1's file is being finished, before firm 2's notice.
        notices.resize(4);
        EXPECT_EQ(op.events, notices);
        // Lifted before the open files are abandoned, so that clearing up does not run into the
        // same failure.
        fileSystem.clearFailures();
        state.abandonOpenFiles();
    }
}

} // namespace
