// One command written into the record as it goes: a folder and a running
// description before anything else, each copy listed once it is whole, the
// outcome at the end; and two programs making one market at the same instant
// never share its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/files/forwarding_file_system.h"
#include "game/files/posix_file_system.h"
#include "record/recording/command_writer.h"
#include "record/store/market_record.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Runs another program's step just before the first folder is made through
// it, the moment at which that program would have to see this one's folder.
class InterleavingFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    std::function<void()> beforeFirstFolder;

    SysResult makeDirectoryAt(int directory, const std::string& name, unsigned mode) override
    {
        if (beforeFirstFolder && name.find("-bay") != std::string::npos)
            std::exchange(beforeFirstFolder, nullptr)();
        return ForwardingFileSystem::makeDirectoryAt(directory, name, mode);
    }
};

class CommandWriterTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    std::string root = scratch.file("record");
    PosixFileSystem posix;
    MarketRecord record{posix, root};
};

TEST_F(CommandWriterTest, TwoProgramsMakingOneMarketAtOnceEachGetTheirOwn)
{
    InterleavingFileSystem interleaving(posix);
    const MarketRecord first(interleaving, root);
    CommandWriter mine(first);
    CommandWriter theirs(record);
    interleaving.beforeFirstFolder = [&] { theirs.start(CommandKind::Initialize, "bay", "2026-12-16T03:43:19Z"); };

    mine.start(CommandKind::Initialize, "bay", "2026-12-16T03:43:19Z");

    ASSERT_TRUE(theirs.started());
    const std::string myMarket = fs::path(mine.folder()).parent_path().string();
    const std::string theirMarket = fs::path(theirs.folder()).parent_path().string();
    EXPECT_NE(myMarket, theirMarket);
    const std::vector<MarketEntry> markets = record.markets();
    ASSERT_EQ(markets.size(), 2u);
    for (const MarketEntry& market : markets)
        EXPECT_EQ(record.commands(market.folder).size(), 1u) << market.folder;
}

TEST_F(CommandWriterTest, TheFolderSaysRunningUntilTheEndAndListsOnlyWholeCopies)
{
    CommandWriter writer(record);
    writer.start(CommandKind::Round, "bay", "2026-12-16T03:43:19Z");
    const std::string folder = writer.folder();
    EXPECT_EQ(fs::path(folder).filename(), "01-round");
    EXPECT_TRUE(record.describe(folder)->interrupted());

    writer.keepFile(RecordedFile{0, "parameters", "bay\r\n2\r\n", true});
    writer.keepSeeds({7, 8});
    writer.keepFile(RecordedFile{1, "resultfile1", "one", true});
    const CommandDescription running = *record.describe(folder);
    EXPECT_TRUE(running.interrupted());
    EXPECT_EQ(running.files, (std::vector<ListedFile>{{1, "resultfile1", true, 3}}));
    EXPECT_EQ(record.fileBytes(folder, 0, "parameters"), "bay\r\n2\r\n");
    EXPECT_EQ(record.seeds(folder), (std::vector<std::uint64_t>{7, 8}));
    // Going on, as a reader of the record can tell by the folder's lock.
    const std::string marketFolder = fs::path(folder).parent_path().string();
    EXPECT_TRUE(record.commands(marketFolder).front().inProgress);

    writer.finish(CommandStatus::Incomplete, "I/O error 28.",
                  {RecordedFile{1, "resultfile1", "one", true}, RecordedFile{2, "resultfile2", "tw", false}},
                  "firm\r\n");
    const CommandDescription ended = *record.describe(folder);
    EXPECT_EQ(ended.status, CommandStatus::Incomplete);
    EXPECT_EQ(ended.failure, "I/O error 28.");
    EXPECT_EQ(ended.files, (std::vector<ListedFile>{{1, "resultfile1", true, 3}, {2, "resultfile2", false, 2}}));
    EXPECT_EQ(record.figures(folder), "firm\r\n");
    EXPECT_FALSE(record.commands(marketFolder).front().inProgress);

    // A second round of the market takes the next number.
    CommandWriter next(record);
    next.start(CommandKind::Round, "bay", "2026-12-16T03:44:00Z");
    EXPECT_EQ(fs::path(next.folder()).filename(), "02-round");
    EXPECT_EQ(fs::path(next.folder()).parent_path(), fs::path(folder).parent_path());
    // A program stopped in it lets the lock go: a round that stopped.
    EXPECT_TRUE(record.commands(marketFolder).back().inProgress);
    next.release();
    const CommandEntry stopped = record.commands(marketFolder).back();
    EXPECT_TRUE(stopped.interrupted);
    EXPECT_FALSE(stopped.inProgress);
}

} // namespace
