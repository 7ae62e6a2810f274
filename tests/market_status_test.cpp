// Where the class stands, as the main window says it: the newest market with a
// name and its last command, played or stopped, in local time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "game/files/posix_file_system.h"
#include "record/markets/market_status.h"
#include "record/store/market_record.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/time_zone.h"

namespace {

namespace fs = std::filesystem;

// Markets and commands are written straight to disk as files, and the line under test then reads
// them back through record. That object is built once, before any of them exist, so a status must
// reflect what has been written since.
class MarketStatusTest : public ::testing::Test {
protected:
    // The returned path is what command() takes as its market. The name and the time of creation
    // go into market.txt apart from the folder's name, so a test sets each on its own.
    std::string market(const std::string& folder, const std::string& name, const std::string& created)
    {
        const std::string path = scratch.file("record/" + folder);
        fs::create_directories(path);
        WriteFileBytes(path + "/market.txt", name + "\n" + created + "\nsequence 1\n");
        return path;
    }

    void command(const std::string& market, const std::string& folder, const std::string& description)
    {
        fs::create_directories(market + "/" + folder);
        WriteFileBytes(market + "/" + folder + "/command.txt", description);
    }

    // A fixed Now in place of the clock keeps the expected lines the same on whatever day the
    // tests run.
    std::string status() const { return MarketStatusLine(record, Now); }

    // 16 Dec 2026, 12:00 UTC.
    static constexpr std::time_t Now = 1797422400;
    // UTC+1, so that the hour moves.
    TimeZone zone{"UTC-1"};
    // scratch and posix stand before record because members are built in the order they are
    // declared, and record takes both.
    ScratchDirectory scratch;
    PosixFileSystem posix;
    MarketRecord record{posix, scratch.file("record")};
};

TEST_F(MarketStatusTest, SaysWhatWasLastPlayedAndWhereItStopped)
{
    EXPECT_EQ(status(), "The record holds no market yet.");
    const std::string seaside = market("20261216-093000-Seaside", "Seaside", "2026-12-16T09:30:00.000000000Z");
    EXPECT_EQ(status(), "Seaside: nothing played yet");

    struct Case {
        const char* what;
        std::string folder;
        std::string description;
        std::string status;
    };
    // Times come out an hour later than written, 09:40Z as 10:40. The initialization counts as no
    // round, so folder 02 is round 1 and folder 05 round 4. The last case is dated the day before
    // Now, which is why its line carries the date as well.
    const Case cases[] = {
        {"initialized", "01-initialize",
         "command initialize\ntime 2026-12-16T09:40:00Z\nstatus complete\nfile 1 resultfile1 complete 10\n",
         "Seaside: initialized 10:40"},
        {"a round played", "02-round", "command round\ntime 2026-12-16T09:42:00Z\nstatus complete\n",
         "Seaside: round 1 played 10:42"},
        {"a round stopped after its first firm", "03-round",
         "command round\ntime 2026-12-16T10:00:00Z\nstatus running\nfile 1 resultfile1 complete 10\n"
         "file 2 resultfile2 incomplete 0\n",
         "Seaside: round 2 stopped after firm 1"},
        {"a round that failed before any result file", "04-round",
         "command round\ntime 2026-12-16T10:05:00Z\nstatus incomplete\nerror I/O error 28.\n",
         "Seaside: round 3 stopped before any result file"},
        {"a round of another day", "05-round", "command round\ntime 2026-12-15T08:00:00Z\nstatus complete\n",
         "Seaside: round 4 played 15 Dec 09:00"},
    };
    // The cases build on each other: each adds a folder to the same market, and the line must move
    // on to the newest. Changing their order changes the round numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        command(seaside, c.folder, c.description);
        EXPECT_EQ(status(), c.status);
    }

    // A newer market without a name is passed over.
    const std::string unnamed = market("20261216-110000-market", "", "2026-12-16T11:00:00.000000000Z");
    EXPECT_EQ(status(), "Seaside: round 4 played 15 Dec 09:00");
    // With the named market gone, the unnamed one is all that is left, and the line falls back to
    // it instead of calling the record empty.
    fs::remove_all(seaside);
    command(unnamed, "01-initialize", "command initialize\ntime 2026-12-16T11:00:00Z\nstatus complete\n");
    EXPECT_EQ(status(), "(no name): initialized 12:00");
}

} // namespace
