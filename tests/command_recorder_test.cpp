/*
 * Captures of file traffic are sorted by firm, a recording file system is run against injected
 * failures, and whole commands are played into a scratch record and read back. The sorting cases
 * use hand-made captures and touch no disk. The capture test stacks RecordingFileSystem on
 * FailingFileSystem, so what was kept can be compared with what reached the real file. The
 * remaining tests drive RecordedMarket, where an initialization has to come before a round because
 * the round reads the parameters left on the disk. A command returns an empty string on success,
 * so comparing with "" tells success from failure.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "record/recording/command_recorder.h"
#include "record/store/market_record.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

// With closed false it stands for a file whose writing was cut short, which the sorting must
// report as not complete.
CapturedFile Written(std::string path, std::string bytes, bool closed = true)
{
    return CapturedFile{std::move(path), true, std::move(bytes), closed};
}

// A file that was only read; the expected lists below leave such files out, whatever disk they
// came from.
CapturedFile Read(std::string path, std::string bytes)
{
    return CapturedFile{std::move(path), false, std::move(bytes), true};
}

// The part of a RecordedFile that the sorting decides. The bytes are left out, so a mismatch is
// about firm, name, completeness or order.
struct Sorted {
    int firm;
    std::string name;
    bool complete;

    // Lets EXPECT_EQ compare whole vectors, so the order of the files counts too.
    bool operator==(const Sorted&) const = default;
};

std::vector<Sorted> Summary(const std::vector<RecordedFile>& files)
{
    std::vector<Sorted> summary;
    for (const RecordedFile& file : files)
        summary.push_back(Sorted{file.firm, file.name, file.complete});
    return summary;
}

// A result file's number settles the firm, and files written before it on the disk go with it. In
// the first case "f1" comes before resultfile1 and goes to firm 1, while "f2" comes after it and
// goes to firm 2. The balancefile lies outside the disk's folder and appears in no expected list.
TEST(FilesByFirm, FollowTheDisksInTheDrive)
{
    struct Case {
        const char* what;
        // The order is part of the input: A/firmfile occurs once per firm under the same path, and
        // only its place among the result files tells whose it is.
        std::vector<CapturedFile> captured;
        std::vector<Sorted> sorted;
    };
    const Case cases[] = {
        {"an initialization: the parameters go to the first firm's disk",
         {Written("A/parameters", "p"), Written("A/firmfile", "f1"), Written("balancefile", "b"),
          Written("A/resultfile1", "r1"), Written("A/firmfile", "f2"), Written("balancefile", "b"),
          Written("A/resultfile2", "r2")},
         {{1, "parameters", true},
          {1, "firmfile", true},
          {1, "resultfile1", true},
          {2, "firmfile", true},
          {2, "resultfile2", true}}},
        {"a round reads, and writes only result files",
         {Read("A/parameters", "p"), Read("A/decisions", ""), Read("A/decisions", ""), Written("A/resultfile1", "r1"),
          Read("balancefile", "b"), Written("A/resultfile2", "r2"), Read("balancefile", "b")},
         {{1, "resultfile1", true}, {2, "resultfile2", true}}},
        {"a failure after the next firm's firm file: it goes to that firm",
         {Written("A/parameters", "p"), Written("A/firmfile", "f1"), Written("A/resultfile1", "r1"),
          Written("A/firmfile", "f2", false)},
         {{1, "parameters", true}, {1, "firmfile", true}, {1, "resultfile1", true}, {2, "firmfile", false}}},
        {"a failure before any result file: the first firm",
         {Written("A/parameters", "p", false)},
         {{1, "parameters", false}}},
        {"each stick in a folder of its own",
         {Written("/media/s1/resultfile1", "r1"), Written("/media/s2/resultfile2", "r2", false)},
         {{1, "resultfile1", true}, {2, "resultfile2", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Summary(FilesByFirm(c.captured)), c.sorted);
    }
}

TEST(RecordingFileSystem, KeepsOnlyWhatTheSystemTookAndSeesAFailedClose)
{
    ScratchDirectory scratch;
    FailingFileSystem failing;
    RecordingFileSystem recording(failing);
    const std::string path = scratch.file("f");

    // Opened before startCapture, so neither its write nor its close may leave an entry, although
    // it has the same path as the file captured later.
    const SysResult before = recording.open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_TRUE(before.ok());
    recording.startCapture();
    // A file opened before the capture is not followed.
    recording.write(static_cast<int>(before.value), "old", 3);
    recording.close(static_cast<int>(before.value));

    // The earlier descriptor is closed by now, so the system may hand out the same number again;
    // this open must still begin an entry of its own. O_TRUNC also removes "old" from the file.
    const SysResult opened = recording.open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_TRUE(opened.ok());
    const int fd = static_cast<int>(opened.value);
    EXPECT_EQ(recording.write(fd, "abc", 3).value, 3);
    // failCall takes the ordinal of a call, so the count so far plus one means the next write.
    // After "old" and "abc" the count is 2, and the third write fails.
    failing.failCall(SysCall::Write, failing.calls(SysCall::Write) + 1, ENOSPC);
    EXPECT_EQ(recording.write(fd, "def", 3).error, ENOSPC);
    failing.failCall(SysCall::Close, failing.calls(SysCall::Close) + 1, EIO);
    // The result is not looked at here; the failure has to show in the captured entry as closed
    // being false.
    recording.close(fd);
    const std::vector<CapturedFile> captured = recording.stopCapture();

    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].path, path);
    EXPECT_TRUE(captured[0].written);
    EXPECT_EQ(captured[0].bytes, "abc");
    EXPECT_FALSE(captured[0].closed);
    // The capture and the real file agree: the refused "def" is in neither.
    EXPECT_EQ(ReadFileBytes(path), "abc");
}

// Two firms and two rounds give one market with three commands, numbered from 1 across both kinds,
// so the first round is 02-round.
TEST(CommandRecorder, KeepsEachCommandInItsMarketInOrder)
{
    RecordedMarket market;
    ASSERT_EQ(market.initialize("east", 2), "");
    ASSERT_EQ(market.playRound(), "");
    ASSERT_EQ(market.playRound(), "");

    const std::vector<CommandEntry> commands = market.record().commands(market.marketFolder());
    ASSERT_EQ(commands.size(), 3u);
    const CommandKind kinds[] = {CommandKind::Initialize, CommandKind::Round, CommandKind::Round};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].number, static_cast<int>(i + 1));
        EXPECT_EQ(commands[i].kind, kinds[i]);
        EXPECT_TRUE(commands[i].complete);
    }
    EXPECT_EQ(std::filesystem::path(commands[1].folder).filename(), "02-round");

    // A round re-seeds once per firm and once for the demand cap; the read
    // files are those of the disk and the working directory as they stood.
    const std::string round = market.commandFolder(3);
    EXPECT_EQ(market.record().seeds(round).size(), 3u);
    EXPECT_EQ(market.record().seeds(round), market.random.seeds());
    // Number 0 holds what the command read, as opposed to a firm's own files. A round writes only
    // result files to the disk, so the parameters there can still be compared afterwards.
    EXPECT_EQ(market.record().fileBytes(round, 0, "parameters"), ReadFileBytes(market.disk + "/parameters"));
    EXPECT_EQ(market.record().fileBytes(round, 0, "balancefile"), ReadFileBytes(market.scratch.file("balancefile")));

    // The same name initialized again is a new market; its round goes there.
    ASSERT_EQ(market.initialize("east", 1), "");
    ASSERT_EQ(market.playRound(), "");
    // The markets come oldest first: the first keeps its three commands, and the second has its
    // initialization and one round.
    const std::vector<MarketEntry> markets = market.record().markets();
    ASSERT_EQ(markets.size(), 2u);
    EXPECT_EQ(market.record().commands(markets[0].folder).size(), 3u);
    EXPECT_EQ(market.record().commands(markets[1].folder).size(), 2u);
}

TEST(CommandRecorder, ARoundWithoutARecordedMarketStartsOne)
{
    RecordedMarket market;
    ASSERT_EQ(market.initialize("west", 2), "");
    // Only the record goes; the disk and the working directory stay, so the round can still be
    // played and the name "west" has to come from them.
    std::filesystem::remove_all(market.root);

    ASSERT_EQ(market.playRound(), "");
    const std::vector<MarketEntry> markets = market.record().markets();
    ASSERT_EQ(markets.size(), 1u);
    EXPECT_EQ(markets[0].name, "west");
    const std::vector<CommandEntry> commands = market.record().commands(markets[0].folder);
    ASSERT_EQ(commands.size(), 1u);
    // Numbers count the commands recorded in the market's folder, so a round that starts the
    // record is number 1.
    EXPECT_EQ(std::filesystem::path(commands[0].folder).filename(), "01-round");
}

// Separators, spaces and a leading dot become underscores: "../../etc" turns into ".._.._etc" and
// then "_._.._etc". An empty name becomes "market".
TEST(MarketRecord, ATypedNameNeverLeavesTheRecord)
{
    struct Case {
        std::string name;
        // Only the end is compared, since the folder name has a part before the dash that does not
        // come from the typed name.
        std::string folderEnd;
    };
    const Case cases[] = {
        {"../../etc", "-_._.._etc"}, {"/abs/path", "-_abs_path"}, {".hidden", "-_hidden"}, {"", "-market"},
        {"a b\\c", "-a_b_c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedMarket market;
        ASSERT_EQ(market.initialize(c.name, 1), "");
        const std::filesystem::path folder(market.marketFolder());
        // The parent must be the root itself, so a name can neither climb out of the record nor
        // add a level inside it.
        EXPECT_EQ(folder.parent_path(), market.root);
        EXPECT_TRUE(folder.filename().string().ends_with(c.folderEnd)) << folder;
        // The name as typed is kept beside the cleaned folder name, even when it is empty.
        EXPECT_EQ(market.record().markets().at(0).name, c.name);
    }
}

TEST(CommandRecorder, ACommandThatWroteNothingToADiskLeavesTheRecordAsItWas)
{
    RecordedMarket market;
    ASSERT_EQ(market.initialize("east", 2), "");
    const std::string before = market.commandFolder(1);
    struct Case {
        const char* what;
        std::function<std::string()> command;
    };
    // Both cases run on the same market, so each must leave it as the next expects it: one market
    // holding one command.
    const Case cases[] = {
        {"a number of firms the game refuses", [&] { return market.initialize("west", 11); }},
        {"a round whose parameters are gone",
         [&] {
             // Without the parameters the round fails before it writes any result file, so no
             // 02-round may remain.
             std::filesystem::remove(market.disk + "/parameters");
             return market.playRound();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(c.command(), "");
        const std::vector<MarketEntry> markets = market.record().markets();
        ASSERT_EQ(markets.size(), 1u);
        EXPECT_EQ(market.record().commands(markets[0].folder).size(), 1u);
        EXPECT_EQ(market.commandFolder(1), before);
    }
}

} // namespace
