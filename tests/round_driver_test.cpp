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
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/command_failure.h"
#include "game/state.h"
#include "round/seeded_random.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/working_directory_guard.h"
#include "tests/support/scripted_operator.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t Seed = 1987;

const std::string OpeningNotice = "Simulating how to read the students decisions";
const std::string FinalNotice = "All results computed.Now Press End and go into the resultfiles on the disk";

std::string DecisionNotice(int firm)
{
    return "I am reading the decisions of students group " + std::to_string(firm) + " now";
}

std::string ResultNotice(int firm)
{
    return "Computing and writing students resultfile " + std::to_string(firm) + " now";
}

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
    ExpectedRound(const GameState& state, std::int32_t demandDraw) : state_(state)
    {
        const int count = state.firmCount;
        std::int64_t totalWeight = 0;
        std::int64_t summedDemand = 0;
        for (int firm = 1; firm <= count; ++firm) {
            totalWeight += Whole(firm, FirmField::ShareWeight);
            summedDemand += Whole(firm, FirmField::DemandContribution);
        }
        demand = std::min<std::int64_t>(summedDemand, std::int64_t{demandDraw} * count);
        for (int firm = 1; firm <= count; ++firm) {
            const std::int64_t share = 100 * Whole(firm, FirmField::ShareWeight) / totalWeight;
            guests.push_back(share * demand / 100);
        }
    }

    std::int64_t demand = 0;
    std::vector<std::int64_t> guests;  // index firm - 1

    std::string ResultFile(int firm) const { return IncomeStatement(firm) + BalanceSection() + Studies(firm); }

    std::string IncomeStatement(int firm) const
    {
        const std::int64_t g = guests[firm - 1];
        const std::int64_t p = Percentage(firm);
        const std::int64_t individuals = Revenue(g * 35 * Whole(firm, FirmField::PriceIndividuals), p);
        const std::int64_t groups = Revenue(g * 45 * Whole(firm, FirmField::PriceGroups), p);
        const std::int64_t aLaCarte = Revenue(g * 20 * Whole(firm, FirmField::PriceDiner), p);
        const std::int64_t coverage = Coverage(g * p, p);
        const std::int64_t ratio = Whole(firm, FirmField::GuestPersRatio);
        const std::int64_t salary = Whole(firm, FirmField::SalaryIncrease);
        const std::int64_t totalRevenue = individuals + groups + aLaCarte;
        const std::int64_t directCost =
            aLaCarte / 10 + 1500 * ratio + 8 * g + 4 * g + 10 * ratio + 25000 + 1500 * salary + 500 * salary;
        const std::int64_t grossMargin = totalRevenue - directCost;
        const std::int64_t profitLoss = coverage + grossMargin - 128333;
        const std::int64_t taxes = profitLoss > 0 ? 3 * profitLoss / 10 : 0;
        return Stars + Line("*           INCOME STATEMENT        *") + Stars + Line("REVENUE") + Stars +
               Line("revenue on individual guests ", individuals) + Line("revenue on groups ", groups) +
               Line("revenue a la carte ", aLaCarte) + Line("total revenue ", totalRevenue) + Stars +
               Line("DIRECT COST") + Stars + Line("cost of food ", aLaCarte / 10) + Line("wages ", 1500 * ratio) +
               Line("cleaning ", 8 * g) + Line("laundry ", 4 * g) + Line("uniforms ", 10 * ratio) +
               Line("market research ", 25000) + Line("sales reps ", 1500 * salary) +
               Line("lease cars sales reps ", 500 * salary) + Line("total direct cost ", directCost) +
               Line("gross margin ", grossMargin) + Stars + Line("coverage for indirect cost ", coverage) + Stars +
               Line("depreciation ", 25000) + Line("intrest ", 33333) + Line("administrative department ", 30000) +
               Line("management department ", 40000) + Line("total indirect cost ", 128333) +
               Line("result on indirect cost ", coverage - 128333) + Line("profit/loss", profitLoss) +
               Line("taxes ", taxes) + Line("profit after taxes ", profitLoss - taxes) + Stars;
    }

    static std::string BalanceSection()
    {
        return Stars + Line("*          BALANCE                *") + Stars + Line("buildings ", 1) +
               Line("cash and bank ", 2) + Line("debts ", 3) + Line("total ", 7) + Stars + Line("shares ", 4) +
               Line("debts ", 5) + Line("reserve ", 6) + Line("total ", 8);
    }

    // The studies of the file of firm c: all eleven, as every drawn firm orders them.
    std::string Studies(int c) const
    {
        std::string text = Stars + Line("*      market research studies ordered         *") + Stars;
        text += Stars + Line("* INDUSTRY PRICES MEDIUM PENSION INDIVIDUALS* ") + Stars +
                Rows("* INDUSTRY FARES FIRM 1 TO :", FirmField::PriceIndividuals, c) + Stars;
        text += Line("* INDUSTRY PRICES MEDIUM PENSION GROUPS* ") + Stars +
                Rows("* INDUSTRY FARES FIRM 1 TO :", FirmField::PriceGroups, c) + Stars;
        text += Line("* INDUSTRY PRICES DINER * ") + Stars +
                Rows("* INDUSTRY FARES FIRM 1 TO :", FirmField::PriceDiner, c) + Stars;
        text += Stars + Line("* INDUSTRY ADVERTISING * ") + Stars +
                Rows("* INDUSTRY ADVERTISING FIRM 1 TO :", FirmField::Advertising, c) + Stars;
        text += Stars + Line("* INDUSTRY PROMOTION * ") + Stars +
                Rows("* INDUSTRY PROMOTION FIRM 1 TO :", FirmField::Promotion, c) + Stars;
        text += Stars + Line("* INDUSTRY SALES REPS * ") + Stars +
                Rows("* INDUSTRY SALESREPS FIRM 1 TO :", FirmField::SalesReps, c) + Stars;
        text += Stars + Line("* INDUSTRY INTERACTIVE MARKETING * ") + Stars +
                Rows("* INDUSTRY INTERACTIVE MARKETING FIRM 1 TO :", FirmField::InteractiveMarketing, c) + Stars;
        text += Stars + Line("* INDUSTRY SALARY INCREASE * ") + Stars +
                Rows("* INDUSTRY SALARY INCREASE FIRM 1 TO :", FirmField::SalaryIncrease, c) + Stars;
        text += Stars + Line("* INDUSTRY DEMAND * ") + Stars +
                Line("INDUSTRY DEMAND AMOUNTED TO:" + RealForm(demand)) + Stars + Stars;
        text += Stars + Line("* INDUSTRY INDIRECT COST * ") + Stars +
                Rows("* INDIRECT COST FIRM 1 TO :", FirmField::IndirectCost, c) + Stars;
        text += Stars + Line("* INDUSTRY GUEST/PERS RATIO * ") + Stars +
                Rows("* RATIO FIRM 1 TO :", FirmField::GuestPersRatio, c) + Stars;
        return text;
    }

private:
    const GameState& state_;

    static inline const std::string Stars = std::string(50, '*') + "\r\n";

    static std::string Line(const std::string& text) { return text + "\r\n"; }
    static std::string Line(const std::string& caption, std::int64_t amount)
    {
        return caption + std::to_string(amount) + "\r\n";
    }

    std::int64_t Whole(int firm, int field) const
    {
        const double value = state_.firms[firm].field(field);
        EXPECT_EQ(value, std::trunc(value)) << "firm " << firm << " field " << field;
        return static_cast<std::int64_t>(value);
    }

    // The indirect cost percentage, whether the field still holds it or the
    // results pass has made it a fraction.
    std::int64_t Percentage(int firm) const
    {
        const double value = state_.firms[firm].field(FirmField::IndirectCost);
        if (value >= 1)
            return static_cast<std::int64_t>(value);
        return std::llround(value * 100);
    }

    // numerator / (100 + p) cut toward zero; where that division is exact and
    // not zero, one less for the percentages at which the extended arithmetic
    // falls just short.
    static std::int64_t ShortOf(std::int64_t numerator, std::int64_t p, const std::set<std::int64_t>& shortAt)
    {
        const std::int64_t quotient = numerator / (100 + p);
        if (quotient != 0 && numerator % (100 + p) == 0 && shortAt.count(p) != 0)
            return quotient - 1;
        return quotient;
    }
    static std::int64_t Revenue(std::int64_t numerator, std::int64_t p)
    {
        return ShortOf(numerator, p, {10, 11, 12, 14, 23, 26, 27, 29});
    }
    static std::int64_t Coverage(std::int64_t numerator, std::int64_t p)
    {
        return ShortOf(numerator, p, {10, 11, 12, 14, 21, 24, 29});
    }

    // The 23-character real form of a positive whole number or zero.
    static std::string RealForm(std::int64_t value)
    {
        if (value == 0)
            return " 0.00000000000000E+0000";
        const std::string digits = std::to_string(value);
        std::string exponent = std::to_string(digits.size() - 1);
        exponent.insert(0, 4 - exponent.size(), '0');
        std::string mantissa = digits.substr(1);
        mantissa.resize(14, '0');
        return " " + digits.substr(0, 1) + "." + mantissa + "E+" + exponent;
    }

    std::string Rows(const std::string& caption, int field, int c) const
    {
        std::string text = Line(caption, state_.firmCount);
        for (int firm = 1; firm <= state_.firmCount; ++firm) {
            text += std::to_string(firm) + " ";
            if (field != FirmField::IndirectCost) {
                text += Line(std::to_string(Whole(firm, field)));
                continue;
            }
            // Firms up to c have been through the results pass: a fraction.
            const std::string p = std::to_string(Percentage(firm));
            text += Line(firm <= c ? "0." + p : p + ".00");
        }
        return text + Stars;
    }
};

class RoundDriverTest : public ::testing::Test {
protected:
    RoundDriverTest()
    {
        WriteFileBytes(scratch.file("balancefile"), BalanceFileBytes);
        WriteParameters(2);
    }

    void WriteParameters(int firmCount) { WriteOnDisk("parameters", "market\r\n" + std::to_string(firmCount) + "\r\n"); }
    void WriteOnDisk(const std::string& name, const std::string& bytes) { WriteFileBytes(OnDisk(name), bytes); }
    std::string ReadOnDisk(const std::string& name) const { return ReadFileBytes(OnDisk(name)); }
    std::string OnDisk(const std::string& name) const { return disk + "/" + name; }
    std::string ResultName(int firm) const { return "resultfile" + std::to_string(firm); }

    std::set<std::string> DiskContents() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(disk))
            names.insert(entry.path().filename().string());
        return names;
    }

    void Run() { ReadStudentsDisks(state, op, random); }

    // Runs the round expecting it to fail; returns the failure's text.
    std::string RunFailing()
    {
        try {
            Run();
        } catch (const CommandFailure& failure) {
            return failure.message();
        }
        ADD_FAILURE() << "the round did not fail";
        return {};
    }

    ExpectedRound Expected() const { return ExpectedRound(state, SeededRandom(Seed).draw(2800)); }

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
    for (int firmCount : {2, 1, MaxFirms}) {
        SCOPED_TRACE(firmCount);
        WriteParameters(firmCount);
        WriteOnDisk("decisions", DecisionsText);
        op.events.clear();

        Run();

        EXPECT_EQ(op.events, RoundNotices(firmCount));
        const ExpectedRound expected = Expected();
        ASSERT_GT(expected.demand, 0) << "pick a seed whose round has guests";
        EXPECT_EQ(state.industryDemand, static_cast<double>(expected.demand));
        for (int firm = 1; firm <= firmCount; ++firm) {
            SCOPED_TRACE(firm);
            EXPECT_EQ(ReadOnDisk(ResultName(firm)), expected.ResultFile(firm));
        }
        EXPECT_EQ(ReadOnDisk("decisions"), DecisionsText);
        EXPECT_EQ(state.marketName, "market");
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
    WatchingRandom(GameState& state, RandomSource& inner) : state_(state), inner_(inner) {}

    void reseedFromClock() override
    {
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
    WriteOnDisk("decisions", DecisionsText);
    WriteOnDisk("resultfile1", "old 1");
    WriteOnDisk("resultfile2", "old 2");
    std::vector<NoticeMoment> moments;
    op.onNotice = [&](const std::string& notice) {
        moments.push_back({notice, state.decisionsFile.isOpen(), state.resultFile.isOpen(), ReadOnDisk("resultfile1"),
                           ReadOnDisk("resultfile2")});
    };
    WatchingRandom watching(state, random);

    ReadStudentsDisks(state, op, watching);

    // The decisions file is open while each firm's decisions are drawn, and
    // closed again before the allocation draws.
    EXPECT_EQ(watching.decisionsOpenAtReseed, (std::vector<bool>{true, true, false}));
    const std::string final1 = ReadOnDisk("resultfile1");
    const std::string final2 = ReadOnDisk("resultfile2");
    ASSERT_EQ(moments.size(), 6u);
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
        WriteOnDisk("parameters", c.parameters);
        op.events.clear();
        state.currentFirm = 7;

        Run();

        EXPECT_EQ(op.events, RoundNotices(0));
        EXPECT_EQ(state.currentFirm, 7);
        EXPECT_EQ(DiskContents(), std::set<std::string>{"parameters"});
        EXPECT_EQ(ReadOnDisk("parameters"), c.parameters);
    }
}

TEST_F(RoundDriverTest, RefusesMoreFirmsThanTheTableHolds)
{
    WriteParameters(11);
    state.firms[1].field(FirmField::PriceIndividuals) = 99;
    state.currentFirm = 7;

    EXPECT_EQ(RunFailing(), "11 firms are too many: a market has at most 10");

    EXPECT_EQ(op.events, std::vector<OperatorEvent>{Notice(OpeningNotice)});
    EXPECT_EQ(DiskContents(), std::set<std::string>{"parameters"});
    EXPECT_EQ(random.reseedCount(), 0);
    EXPECT_EQ(state.firms[1].field(FirmField::PriceIndividuals), 99);
    EXPECT_EQ(state.currentFirm, 7);
    EXPECT_FALSE(state.parametersFile.isOpen());
}

TEST_F(RoundDriverTest, MissingBalanceFileEndsTheFirstFirmAfterItsIncomeStatement)
{
    fs::remove(scratch.file("balancefile"));
    WriteOnDisk("resultfile2", "old 2");

    EXPECT_EQ(RunFailing(), "File not found");

    std::vector<OperatorEvent> notices = RoundNotices(2);
    notices.resize(4);  // up to the results notice of firm 1
    EXPECT_EQ(op.events, notices);
    const std::string incomeStatement = Expected().IncomeStatement(1);
    const std::string written = ReadOnDisk("resultfile1");
    EXPECT_EQ(written, incomeStatement.substr(0, written.size()));
    // What the error box's clean-up writes out is the income statement and no more.
    state.AbandonOpenFiles();
    EXPECT_EQ(ReadOnDisk("resultfile1"), incomeStatement);
    EXPECT_EQ(ReadOnDisk("resultfile2"), "old 2");
}

// The disk taken out of the drive while a notice shows: the next file
// statement on drive a: fails, and the round ends there.
TEST_F(RoundDriverTest, DiskPulledDuringANotice)
{
    struct Case {
        std::string pulledAt;  // empty: no disk from the start
        std::size_t noticesShown;
        std::set<std::string> resultFilesLeft;
    };
    const std::vector<Case> cases{
        {"", 1, {}},
        {DecisionNotice(1), 2, {}},
        {ResultNotice(2), 5, {"resultfile1"}},
    };
    const std::string pulled = scratch.path() + "/pulled";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pulledAt.empty() ? "no disk" : c.pulledAt);
        fs::remove_all(pulled);
        for (const std::string& name : DiskContents())
            if (name != "parameters")
                fs::remove(OnDisk(name));
        op.events.clear();
        op.onNotice = [&](const std::string& notice) {
            if (notice == c.pulledAt)
                fs::rename(disk, pulled);
        };
        if (c.pulledAt.empty())
            fs::rename(disk, pulled);

        EXPECT_EQ(RunFailing(), "Invalid filename");

        std::vector<OperatorEvent> notices = RoundNotices(2);
        notices.resize(c.noticesShown);
        EXPECT_EQ(op.events, notices);
        fs::rename(pulled, disk);
        std::set<std::string> left = DiskContents();
        left.erase("parameters");
        EXPECT_EQ(left, c.resultFilesLeft);
        if (c.resultFilesLeft.count("resultfile1") != 0) {
            EXPECT_EQ(ReadOnDisk("resultfile1"), Expected().ResultFile(1));
        }
        state.AbandonOpenFiles();
    }
}

TEST_F(RoundDriverTest, AMissingDecisionsFileIsPassedOver)
{
    Run();

    EXPECT_EQ(op.events, RoundNotices(2));
    EXPECT_EQ(DiskContents(), (std::set<std::string>{"parameters", "resultfile1", "resultfile2"}));
    EXPECT_EQ(ReadOnDisk("resultfile2"), Expected().ResultFile(2));
    EXPECT_FALSE(state.decisionsFile.isOpen());
}

TEST_F(RoundDriverTest, RunningTwiceDividesTheIndirectCostOncePerRun)
{
    Run();
    const double fractionAfterFirstRun = state.firms[1].field(FirmField::IndirectCost);
    const std::string firstFile = ReadOnDisk("resultfile2");

    Run();

    ASSERT_GE(fractionAfterFirstRun, 0.1);
    ASSERT_LT(fractionAfterFirstRun, 0.3);
    EXPECT_EQ(state.firms[1].field(FirmField::IndirectCost), fractionAfterFirstRun);
    EXPECT_EQ(state.firms[2].field(FirmField::IndirectCost), fractionAfterFirstRun);
    // The same seed replays the same round: nothing of the first run carries over.
    EXPECT_EQ(ReadOnDisk("resultfile2"), firstFile);
}

TEST_F(RoundDriverTest, EachResultFileIsWrittenInOneOrTwoCallsAndSyncedBeforeTheNextNotice)
{
    WriteParameters(MaxFirms);
    WriteOnDisk("decisions", DecisionsText);
    std::vector<std::size_t> logAtNotice;
    op.onNotice = [&](const std::string&) { logAtNotice.push_back(fileSystem.log().size()); };
    fileSystem.resetCounts();

    Run();

    const std::vector<SysCall>& log = fileSystem.log();
    ASSERT_EQ(logAtNotice.size(), 2u * MaxFirms + 2);
    logAtNotice.push_back(log.size());
    for (std::size_t notice = 0; notice + 1 < logAtNotice.size(); ++notice) {
        SCOPED_TRACE(notice);
        const auto from = log.begin() + static_cast<std::ptrdiff_t>(logAtNotice[notice]);
        const auto to = log.begin() + static_cast<std::ptrdiff_t>(logAtNotice[notice + 1]);
        const auto writes = std::count(from, to, SysCall::Write);
        const bool resultsStep = notice > MaxFirms && notice <= 2u * MaxFirms;
        if (!resultsStep) {
            // Nothing is written outside the results steps.
            EXPECT_EQ(writes, 0);
            continue;
        }
        EXPECT_GE(writes, 1);
        EXPECT_LE(writes, 2);
        const auto lastWrite = std::find(std::make_reverse_iterator(to), std::make_reverse_iterator(from), SysCall::Write);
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
    const std::vector<Case> cases{
        {SysCall::Write, ENOSPC, "I/O error 28"},
        {SysCall::Sync, EIO, "I/O error 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        fileSystem.clearFailures();
        fileSystem.failEvery(c.kind, c.error);
        op.events.clear();

        EXPECT_EQ(RunFailing(), c.message);

        std::vector<OperatorEvent> notices = RoundNotices(2);
        notices.resize(4);
        EXPECT_EQ(op.events, notices);
        fileSystem.clearFailures();
        state.AbandonOpenFiles();
    }
}

} // namespace
