// The studies section of a result file: which studies are written, their
// exact bytes, the indirect cost figures as the results pass leaves them, and
// the price bookkeeping.
#include "round/studies.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/files/posix_file_system.h"
#include "game/state.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Compares the section that WriteStudiesSection writes with the expected text byte for byte, and
// checks what it adds to the market research cost. The fixture sets up a state with two firms and
// fixed figures; the tests then change order flags, figures, the number of firms or the current
// firm, and writtenSection writes a fresh file and returns its bytes. Expected text is joined from
// the constants and blocks below. The cost adds up over several writes, so a test that checks it
// has to start from 0.
const std::string Stars = std::string(50, '*') + "\r\n";

// Ends every line with CR LF, the last one included, so that pieces can be joined by plain
// concatenation.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Closes with a star line of its own. Block 19 opens with another, but blocks 20 and 21 do not, so
// the head is followed by two star lines in a row when 19 is ordered and by one when 20 comes
// first.
const std::string SectionHead = Stars + Lines({"*      market research studies ordered         *"}) + Stars;

// The block of each study in a market of two firms with the figures the
// fixture below sets, its trailing separator included, as the students read it.
const std::map<int, std::string> TwoFirmBlocks{
    {19, Stars + Lines({"* INDUSTRY PRICES MEDIUM PENSION INDIVIDUALS* "}) + Stars +
             Lines({"* INDUSTRY FARES FIRM 1 TO :2", "1 80", "2 112"}) + Stars + Stars},
    {20, Lines({"* INDUSTRY PRICES MEDIUM PENSION GROUPS* "}) + Stars +
             Lines({"* INDUSTRY FARES FIRM 1 TO :2", "1 60", "2 99"}) + Stars + Stars},
    {21, Lines({"* INDUSTRY PRICES DINER * "}) + Stars + Lines({"* INDUSTRY FARES FIRM 1 TO :2", "1 12", "2 40"}) +
             Stars + Stars},
    {22, Stars + Lines({"* INDUSTRY ADVERTISING * "}) + Stars +
             Lines({"* INDUSTRY ADVERTISING FIRM 1 TO :2", "1 5000", "2 10250"}) + Stars + Stars},
    {23, Stars + Lines({"* INDUSTRY PROMOTION * "}) + Stars +
             Lines({"* INDUSTRY PROMOTION FIRM 1 TO :2", "1 1000", "2 10999"}) + Stars + Stars},
    {24, Stars + Lines({"* INDUSTRY SALES REPS * "}) + Stars +
             Lines({"* INDUSTRY SALESREPS FIRM 1 TO :2", "1 3", "2 10"}) + Stars + Stars},
    {25, Stars + Lines({"* INDUSTRY INTERACTIVE MARKETING * "}) + Stars +
             Lines({"* INDUSTRY INTERACTIVE MARKETING FIRM 1 TO :2", "1 2000", "2 1000"}) + Stars + Stars},
    {26, Stars + Lines({"* INDUSTRY SALARY INCREASE * "}) + Stars +
             Lines({"* INDUSTRY SALARY INCREASE FIRM 1 TO :2", "1 1", "2 2"}) + Stars + Stars},
    {27, Stars + Lines({"* INDUSTRY DEMAND * "}) + Stars +
             Lines({"INDUSTRY DEMAND AMOUNTED TO: 3.80000000000000E+0003"}) + Stars + Stars},
    {28, Stars + Lines({"* INDUSTRY INDIRECT COST * "}) + Stars +
             Lines({"* INDIRECT COST FIRM 1 TO :2", "1 0.15", "2 22.00"}) + Stars + Stars},
    {29, Stars + Lines({"* INDUSTRY GUEST/PERS RATIO * "}) + Stars + Lines({"* RATIO FIRM 1 TO :2", "1 17", "2 29"}) +
             Stars + Stars},
};

// Sets the flags of all studies, both ends of the range included. A study's number is also the
// number of the field with its flag, which is why tests write field(28) to order study 28.
void OrderAll(FirmRecord& firm, double flag)
{
    for (int study = FirmField::StudyOrderedFirst; study <= FirmField::StudyOrderedLast; ++study)
        firm.field(study) = flag;
}

// GoogleTest builds a new fixture for each test, so changes to the state last within a test but do
// not reach the next one.
class StudiesTest : public ::testing::Test {
protected:
    StudiesTest()
    {
        state.marketResearchCost = 0;
        state.industryDemand = 3800;
        state.firmCount = 2;
        state.currentFirm = 1;
        // The figures turn up as the rows of the blocks above: 80 is firm 1's row in study 19, 60
        // in study 20, 12 in study 21, and 0.15 its indirect cost in study 28.
        setFigures(1, {80, 60, 12, 5000, 1000, 3, 2000, 1, 0.15, 17});
        setFigures(2, {112, 99, 40, 10250, 10999, 10, 1000, 2, 22, 29});
        OrderAll(state.firms[1], 1);
        // The other firm orders nothing: only the current firm's flags count.
        OrderAll(state.firms[2], 0);
    }

    // Fields 3 to 10, 12 and 13 of one firm, in that order.
    void setFigures(int firm, const std::array<double, 10>& figures)
    {
        // Field 11 is skipped, so the ninth figure goes to field 12 and the tenth to field 13.
        const std::array<int, 10> fields{3, 4, 5, 6, 7, 8, 9, 10, 12, 13};
        for (std::size_t i = 0; i < fields.size(); ++i)
            state.firms[firm].field(fields[i]) = figures[i];
    }

    // The section as written into a fresh result file.
    std::string writtenSection()
    {
        // The drive prefix stands for the scratch folder handed to the state, where the file is
        // read back below. Creating it anew each time keeps an earlier section out of the result
        // when a test writes several.
        state.resultFile.CreateForWriting("a:resultfile");
        state.files.CheckIo();
        WriteStudiesSection(state);
        // The file has to be closed before it is read back, or text still buffered would be
        // missing.
        state.resultFile.Close();
        state.files.CheckIo();
        return ReadFileBytes((fs::path(scratch.path()) / "resultfile").string());
    }

    ScratchDirectory scratch;
    PosixFileSystem fileSystem;
    // Declared last because its initializer uses the two members above; it is also destroyed
    // first, while the folder and the file system still exist.
    GameState state{fileSystem, fs::path(scratch.path()).string()};
};

TEST_F(StudiesTest, AllOrderedInATwoFirmMarket)
{
    std::string expected = SectionHead;
    // The map runs through its keys in ascending order, 19 to 29, which is the order of the blocks
    // in the section.
    for (const auto& [study, block] : TwoFirmBlocks)
        expected += block;

    EXPECT_EQ(writtenSection(), expected);
    // The eleven prices add up to 30500, and with no gap in the orders each study takes 500 off:
    // 30500 - 5500 = 25000.
    EXPECT_EQ(state.marketResearchCost, 25000);
}

TEST_F(StudiesTest, BeginsLikeTheStudentsExample)
{
    // Spelled out in full instead of being built from Stars and SectionHead, so an error in those
    // shared pieces cannot hide on both sides of the comparison.
    const std::string example = Lines({
        "**************************************************",
        "*      market research studies ordered         *",
        "**************************************************",
        "**************************************************",
        "* INDUSTRY PRICES MEDIUM PENSION INDIVIDUALS* ",
        "**************************************************",
        "* INDUSTRY FARES FIRM 1 TO :2",
        "1 80",
        "2 112",
        "**************************************************",
        "**************************************************",
        "* INDUSTRY PRICES MEDIUM PENSION GROUPS* ",
        "**************************************************",
        "* INDUSTRY FARES FIRM 1 TO :2",
        "1 60",
        "2 99",
        "**************************************************",
        "**************************************************",
        "* INDUSTRY PRICES DINER * ",
        "**************************************************",
        "* INDUSTRY FARES FIRM 1 TO :2",
        "1 12",
        "2 40",
        "**************************************************",
        "**************************************************",
        "**************************************************",
        "* INDUSTRY ADVERTISING * ",
        "**************************************************",
        "* INDUSTRY ADVERTISING FIRM 1 TO :2",
        "1 5000",
        "2 10250",
        "**************************************************",
        "**************************************************",
    });
    // Only the beginning is compared, as the example stops after study 22. A section shorter than
    // the example gives a shorter string and fails the comparison.
    EXPECT_EQ(writtenSection().substr(0, example.size()), example);
}

// Which flags order a study, and what the bookkeeping leaves: each written
// study adds its price, and 500 comes off per study while every study from 19
// on has been ordered.
struct FlagCase {
    const char* name;
    std::map<int, double> flags; // over a start where every study is ordered
    // The studies expected in the file, in the order in which they appear there.
    std::vector<int> written;
    // Given as the full prices of the written studies minus the reduction, where there is one.
    int cost;
};

// With study 22 flagged 2, the other ten cost 28500. The unbroken run from 19 ends before 22, so
// only 19, 20 and 21 earn the reduction: 28500 - 1500 = 27000. With 19 off the run never starts,
// and the full prices stand.
TEST_F(StudiesTest, OnlyAFlagOfExactlyOneOrdersAStudy)
{
    // The smallest double above 1, so a comparison that rounds or allows a tolerance would wrongly
    // take it for an order.
    const double justAboveOne = std::nextafter(1.0, 2.0);
    const std::vector<FlagCase> cases{
        {"19 off, 20 on: 20 follows the head", {{19, 0}}, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, 29500},
        {"a flag of 2", {{22, 2}}, {19, 20, 21, 23, 24, 25, 26, 27, 28, 29}, 28500 - 1500},
        {"a flag of 0.5", {{27, 0.5}}, {19, 20, 21, 22, 23, 24, 25, 26, 28, 29}, 27500 - 4000},
        {"a flag just above 1", {{28, justAboveOne}}, {19, 20, 21, 22, 23, 24, 25, 26, 27, 29}, 28000 - 4500},
        {"a flag of -1", {{29, -1}}, {19, 20, 21, 22, 23, 24, 25, 26, 27, 28}, 26500 - 5000},
        {"only the last",
         {{19, 0}, {20, 0}, {21, 0}, {22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 0}, {28, 0}},
         {29},
         4000},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags of the previous case are still in the state, so each case first goes back to
        // all ordered.
        OrderAll(state.firms[1], 1);
        for (const auto& [study, flag] : c.flags)
            state.firms[1].field(study) = flag;
        // The section adds to this sum, so without the reset the cost of the earlier cases would
        // be included.
        state.marketResearchCost = 0;

        std::string expected = SectionHead;
        for (int study : c.written)
            expected += TwoFirmBlocks.at(study);
        EXPECT_EQ(writtenSection(), expected);
        EXPECT_EQ(state.marketResearchCost, c.cost);
    }
}

// The head is written even when nothing follows it, and no closing line is added.
TEST_F(StudiesTest, NoneOrderedLeavesTheHeadAlone)
{
    OrderAll(state.firms[1], 0);
    state.firms[2].field(19) = 1; // another firm's order is not this firm's

    EXPECT_EQ(writtenSection(), SectionHead);
    EXPECT_EQ(state.marketResearchCost, 0);
}

TEST_F(StudiesTest, FiguresAreLeftAsTheyStand)
{
    // These are copies, so they keep the figures from before the write.
    const FirmRecord before1 = state.firms[1];
    const FirmRecord before2 = state.firms[2];
    writtenSection();
    // Fields are numbered from 1, so the loop includes FirmFieldCount itself. It covers the order
    // flags too.
    for (int field = 1; field <= FirmFieldCount; ++field) {
        EXPECT_EQ(state.firms[1].field(field), before1.field(field)) << field;
        EXPECT_EQ(state.firms[2].field(field), before2.field(field)) << field;
    }
}

// The results pass divides each firm's indirect cost by 100 just before the
// firm's file is written, so firm c's file shows fractions up to firm c and
// percentages after it.
TEST_F(StudiesTest, IndirectCostAsTheResultsPassLeavesIt)
{
    const std::array<int, 3> percentages{15, 22, 27};
    const std::array<std::string, 3> rowsInFileOf{
        "1 0.15\r\n2 22.00\r\n3 27.00\r\n",
        "1 0.15\r\n2 0.22\r\n3 27.00\r\n",
        "1 0.15\r\n2 0.22\r\n3 0.27\r\n",
    };
    state.firmCount = 3;
    for (int firm = 1; firm <= 3; ++firm) {
        // With all flags cleared but the one for study 28, the section holds the head and a single
        // block.
        OrderAll(state.firms[firm], 0);
        state.firms[firm].field(28) = 1;
        state.firms[firm].field(FirmField::IndirectCost) = percentages[firm - 1];
    }
    // A separate loop, because all percentages must be in place before the first file is written:
    // firm 1's file already shows firms 2 and 3, still undivided.
    for (int firm = 1; firm <= 3; ++firm) {
        SCOPED_TRACE(firm);
        state.currentFirm = firm;
        // A reference, so the division stays in the state for the files that follow. In firm 2's
        // file, 15 and 22 have become 0.15 and 0.22 while firm 3 still shows 27.00.
        double& indirectCost = state.firms[firm].field(FirmField::IndirectCost);
        indirectCost = indirectCost / 100;

        EXPECT_EQ(writtenSection(), SectionHead + Stars + Lines({"* INDUSTRY INDIRECT COST * "}) + Stars +
                                        Lines({"* INDIRECT COST FIRM 1 TO :3"}) + rowsInFileOf[firm - 1] + Stars +
                                        Stars);
    }
}

TEST_F(StudiesTest, TenFirmsGiveTenRowsEach)
{
    state.firmCount = MaxFirms;
    state.currentFirm = MaxFirms;
    for (int firm = 1; firm <= MaxFirms; ++firm) {
        // Each value names its field and firm, so field 6 of firm 3 is 6003 and a row taken from
        // the wrong field or firm cannot match.
        for (int field = 3; field <= 13; ++field)
            state.firms[firm].field(field) = 1000 * field + firm;
        // Replaces the value from the loop. Adding 9 gives 0.10 to 0.19, always two digits after
        // the point, so the expected text can be "0." followed by the whole number.
        state.firms[firm].field(FirmField::IndirectCost) = (9 + firm) / 100.0;
        OrderAll(state.firms[firm], 0);
    }
    // Comes after the loop, which clears the flags of every firm, this one included.
    OrderAll(state.firms[MaxFirms], 1);

    const std::string section = writtenSection();
    const std::vector<std::pair<std::string, int>> captions{
        {"* INDUSTRY FARES FIRM 1 TO :", 3},
        {"* INDUSTRY FARES FIRM 1 TO :", 4},
        {"* INDUSTRY FARES FIRM 1 TO :", 5},
        {"* INDUSTRY ADVERTISING FIRM 1 TO :", 6},
        {"* INDUSTRY PROMOTION FIRM 1 TO :", 7},
        {"* INDUSTRY SALESREPS FIRM 1 TO :", 8},
        {"* INDUSTRY INTERACTIVE MARKETING FIRM 1 TO :", 9},
        {"* INDUSTRY SALARY INCREASE FIRM 1 TO :", 10},
        {"* INDIRECT COST FIRM 1 TO :", 12},
        {"* RATIO FIRM 1 TO :", 13},
    };
    // The search resumes behind the previous match. The first three captions are the same, and
    // this also makes the blocks appear in the listed order.
    std::size_t from = 0;
    for (const auto& [caption, field] : captions) {
        SCOPED_TRACE(caption);
        std::string block = caption + "10\r\n";
        for (int firm = 1; firm <= MaxFirms; ++firm) {
            std::string figure = field == FirmField::IndirectCost ? "0." + std::to_string(9 + firm)
                                                                  : std::to_string(1000 * field + firm);
            block += std::to_string(firm) + " " + figure + "\r\n";
        }
        // The two star lines right after row 10 make the match fail if further rows were written.
        block += Stars + Stars;
        std::size_t at = section.find(block, from);
        // Has to end the test at once, as adding to npos would wrap around to a meaningless
        // starting point for the next search.
        ASSERT_NE(at, std::string::npos);
        from = at + block.size();
    }
    // The demand study has no rows, whatever the number of firms.
    EXPECT_NE(section.find(Stars + "INDUSTRY DEMAND AMOUNTED TO: 3.80000000000000E+0003\r\n" + Stars),
              std::string::npos);
}

} // namespace
