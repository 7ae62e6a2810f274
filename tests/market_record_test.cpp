// Finding markets and commands in the record: by the time each market was
// made and its sequence, never by the order of folder names; by the bytes of
// a name, else by its other spelling; a command left running reads as
// interrupted and keeps its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/files/command_failure.h"
#include "game/files/posix_file_system.h"
#include "record/markets/command_choice.h"
#include "record/store/local_time.h"
#include "record/store/market_record.h"
#include "record/store/record_failure.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/time_zone.h"

namespace {

namespace fs = std::filesystem;

class MarketRecordTest : public ::testing::Test {
protected:
    // A market folder with its market.txt, as the program or an older one left it.
    std::string market(const std::string& folder, const std::string& marketFile)
    {
        const std::string path = scratch.file("record/" + folder);
        fs::create_directories(path);
        WriteFileBytes(path + "/market.txt", marketFile);
        return path;
    }

    void command(const std::string& marketFolder, const std::string& folder, const std::string& description)
    {
        fs::create_directories(marketFolder + "/" + folder);
        if (!description.empty())
            WriteFileBytes(marketFolder + "/" + folder + "/command.txt", description);
    }

    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const MarketEntry& entry : record.markets())
            names.push_back(fs::path(entry.folder).filename().string());
        return names;
    }

    ScratchDirectory scratch;
    PosixFileSystem posix;
    MarketRecord record{posix, scratch.file("record")};
};

TEST_F(MarketRecordTest, MarketsAreInTheOrderTheyWereMade)
{
    // Made in one second: the folders' names would put "-10" before "-9".
    market("20261216-034319-bay-10", "bay\n2026-12-16T03:43:19.500000000Z\nsequence 10\n");
    market("20261216-034319-bay-9", "bay\n2026-12-16T03:43:19.400000000Z\nsequence 9\n");
    // The same instant, told apart by the sequence.
    market("20261216-034319-bay-12", "bay\n2026-12-16T03:43:19.600000000Z\nsequence 12\n");
    market("20261216-034319-bay-11", "bay\n2026-12-16T03:43:19.600000000Z\nsequence 11\n");
    // An older record: to the second, no sequence.
    market("20261216-034318-bay", "bay\n2026-12-16T03:43:18Z\n");
    market("20261216-034320-west", "west\n2026-12-16T03:43:20Z\n");
    // No market: no market.txt, or a link to one.
    fs::create_directories(scratch.file("record/20261216-040000-none"));
    fs::create_directory_symlink(scratch.file("record/20261216-034320-west"),
                                 scratch.file("record/20261216-050000-link"));

    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"20261216-034318-bay", "20261216-034319-bay-9", "20261216-034319-bay-10",
                                        "20261216-034319-bay-11", "20261216-034319-bay-12", "20261216-034320-west"}));
    EXPECT_EQ(record.markets().front().initialized, "2026-12-16T03:43:18Z");
    EXPECT_EQ(record.markets()[1].initialized, "2026-12-16T03:43:19Z");
    EXPECT_EQ(fs::path(record.findMarket("bay")->folder).filename(), "20261216-034319-bay-12");
}

TEST_F(MarketRecordTest, ANameIsFoundByItsBytes)
{
    const std::string latin1 = "caf\xe9";
    const std::string control = "bay\x1b]0;x\x07";
    market("20261216-034319-caf_", latin1 + "\n2026-12-16T03:43:19Z\n");
    market("20261216-034320-bay__0_x_", control + "\n2026-12-16T03:43:20Z\n");
    market("20261216-034321-long", std::string(255, 'n') + "\n2026-12-16T03:43:21Z\n");

    EXPECT_EQ(fs::path(record.findMarket(latin1)->folder).filename(), "20261216-034319-caf_");
    EXPECT_EQ(fs::path(record.findMarket(control)->folder).filename(), "20261216-034320-bay__0_x_");
    // A name longer than the record keeps is found by what it kept of it.
    EXPECT_EQ(fs::path(record.findMarket(std::string(300, 'n'))->folder).filename(), "20261216-034321-long");
    EXPECT_EQ(fs::path(record.findMarket("20261216-034319-caf_")->folder).filename(), "20261216-034319-caf_");
    EXPECT_EQ(record.findMarket("cafe"), std::nullopt);
}

TEST_F(MarketRecordTest, ANameIsFoundInEitherSpellingWhereNoneHasItsBytes)
{
    // "café" kept in Latin-1 by the window of before, and an older one kept
    // in UTF-8; "été" once, in Latin-1.
    market("20261216-034318-caf_", "caf\xc3\xa9\n2026-12-16T03:43:18Z\n");
    market("20261216-034319-caf_", "caf\xe9\n2026-12-16T03:43:19Z\n");
    market("20261216-034320-_t_", "\xe9t\xe9\n2026-12-16T03:43:20Z\n");

    struct Case {
        std::string asked;
        std::string folder;
    };
    const Case cases[] = {
        // The very bytes come first, though another spelling is newer.
        {"caf\xc3\xa9", "20261216-034318-caf_"},
        {"caf\xe9", "20261216-034319-caf_"},
        {"\xc3\xa9t\xc3\xa9", "20261216-034320-_t_"},
        {"\xe9t\xe9", "20261216-034320-_t_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(fs::path(record.findMarket(c.asked)->folder).filename(), c.folder);
        EXPECT_EQ(fs::path(ChooseRecordedMarket(record, c.asked).folder).filename(), c.folder);
    }
    // Other letters are another name.
    EXPECT_EQ(record.findMarket("cafe"), std::nullopt);
    EXPECT_EQ(record.findMarket("caf\xc3\x89"), std::nullopt);
}

TEST_F(MarketRecordTest, MarketsOfOneNameInSpellingsOfTwoLengthsAreEachSaidWhole)
{
    // "éé" in Latin-1 (2 bytes) and half in UTF-8 (3 bytes), neither with
    // the bytes typed: the text names each by its own start, whatever the
    // length of the other's name.
    market("20261216-034318-__", "\xe9\xe9\n2026-12-16T03:43:18Z\n");
    market("20261216-034319-___", "\xc3\xa9\xe9\n2026-12-16T03:43:19Z\n");
    const TimeZone zone("UTC");
    const std::string first = *LocalRecordTime("2026-12-16T03:43:18Z");
    const std::string second = *LocalRecordTime("2026-12-16T03:43:19Z");
    try {
        ChooseRecordedMarket(record, "\xc3\xa9\xc3\xa9");
        ADD_FAILURE() << "no failure";
    } catch (const CommandFailure& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "The record holds 2 markets named '\xe9\xe9': 20261216-034318-__ (started " + first +
                      ", no round played) and 20261216-034319-___ (started " + second +
                      ", no round played). Pick one with --market and its folder's name");
    }
}

TEST_F(MarketRecordTest, ACommandLeftRunningIsInterruptedAndKeepsItsPlace)
{
    const std::string bay = market("20261216-034319-bay", "bay\n2026-12-16T03:43:19Z\n");
    command(bay, "01-initialize", "command initialize\nstatus complete\n");
    command(bay, "02-round", "command round\nstatus running\nfile 1 resultfile1 complete 10\n");
    command(bay, "03-round", "command round\nstatus incomplete\nerror I/O error 28.\n");
    // A folder whose description was never written: stopped right after its mkdir.
    command(bay, "04-round", "");
    command(bay, "notes", "");

    const std::vector<CommandEntry> commands = record.commands(bay);
    ASSERT_EQ(commands.size(), 4u);
    struct Expected {
        int number;
        bool complete;
        bool interrupted;
        std::string failure;
    };
    const Expected expected[] = {
        {1, true, false, ""}, {2, false, true, ""}, {3, false, false, "I/O error 28."}, {4, false, true, ""}};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].number, expected[i].number);
        EXPECT_EQ(commands[i].complete, expected[i].complete);
        EXPECT_EQ(commands[i].interrupted, expected[i].interrupted);
        EXPECT_EQ(commands[i].failure, expected[i].failure);
    }
}

TEST_F(MarketRecordTest, AMarketFileThatIsNoRegularFileIsSaid)
{
    fs::create_directories(scratch.file("record/20261216-034319-bay"));
    fs::create_symlink("/dev/zero", scratch.file("record/20261216-034319-bay/market.txt"));
    try {
        record.markets();
        ADD_FAILURE() << "a device was read as market.txt";
    } catch (const RecordFailure& failure) {
        EXPECT_EQ(failure.withPath(), "Not a regular file: " + scratch.file("record/20261216-034319-bay/market.txt"));
    }
}

} // namespace
