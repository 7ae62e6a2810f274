// The record's fingerprint: each way a command or a market changes the record
// shows as a change of that market, a look that meets a link, an oversized
// file or a missing record is a fingerprint too, never a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/files/owned_descriptor.h"
#include "game/files/posix_file_system.h"
#include "record/store/market_record.h"
#include "record/store/record_limits.h"
#include "record/store/record_signature.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Each test starts from one market, bay, with a complete initialization and a round whose
// command.txt says running. Members are initialised in declaration order, so scratch must come
// before root, and root and posix before record.
class RecordSignatureTest : public ::testing::Test {
protected:
    // The tests also call this by hand between cases; existing folders are no error for
    // create_directories, so it can run on a record already filled. 02-round must stay the last
    // folder: the expectations treat it as the last command.
    void SetUp() override
    {
        fs::create_directories(at("bay/01-initialize"));
        fs::create_directories(at("bay/02-round/firm1"));
        WriteFileBytes(at("bay/market.txt"), "name bay\n");
        WriteFileBytes(at("bay/01-initialize/command.txt"), "command initialize\nstatus complete\n");
        WriteFileBytes(at("bay/02-round/command.txt"), "command round\nstatus running\n");
    }

    std::string at(const std::string& name) const { return root + "/" + name; }
    RecordSignature look() const { return ReadRecordSignature(record); }

    ScratchDirectory scratch;
    std::string root = scratch.makeDirectory("record");
    PosixFileSystem posix;
    MarketRecord record{posix, root};
};

TEST_F(RecordSignatureTest, EachChangeShowsAsAChangeOfItsMarket)
{
    // marketList says whether the list of markets must count as changed; markets holds the full
    // paths of the markets that must be named. A change inside an existing market sets only the
    // second.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool marketList;
        std::vector<std::string> markets;
    };
    const std::string bay = at("bay");
    // In the second case running gives way to stopped, seven letters each, so the file keeps its
    // length. The last case rewrites 01-initialize, which is not the last command, and expects no
    // change.
    const Case cases[] = {
        {"nothing", [] {}, false, {}},
        // The same size, the same second: only the bytes tell.
        {"the round completes",
         [&] { WriteFileBytes(at("bay/02-round/command.txt"), "command round\nstatus stopped\n"); },
         false,
         {bay}},
        {"its figures are kept",
         [&] { WriteFileBytes(at("bay/02-round/figures.csv"), "firm\r\n1\r\n"); },
         false,
         {bay}},
        {"a firm's copy is kept", [&] { fs::create_directories(at("bay/02-round/firm2")); }, false, {bay}},
        {"the next round starts", [&] { fs::create_directories(at("bay/03-round")); }, false, {bay}},
        {"a market is made",
         [&] {
             fs::create_directories(at("west/01-initialize"));
             WriteFileBytes(at("west/market.txt"), "name west\n");
         },
         true,
         {at("west")}},
        {"a market's folder is made before its market.txt",
         [&] { fs::create_directories(at("west")); },
         true,
         {at("west")}},
        {"its market.txt follows",
         [&] {
             // This case looks once more halfway, to show that the arrival of market.txt alone
             // already changes the market list; the loop's own comparison spans both steps.
             fs::create_directories(at("west"));
             const RecordSignature folderOnly = look();
             WriteFileBytes(at("west/market.txt"), "name west\n");
             EXPECT_TRUE(CompareRecordSignatures(folderOnly, look()).marketList);
         },
         true,
         {at("west")}},
        {"a market is removed", [&] { fs::remove_all(bay); }, true, {bay}},
        {"an older command changes", [&] { WriteFileBytes(at("bay/01-initialize/command.txt"), "x"); }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp for the first case; the later ones need it because
        // the end of the loop leaves an empty root.
        SetUp();
        const RecordSignature before = look();
        c.change();
        const RecordChange change = CompareRecordSignatures(before, look());
        EXPECT_EQ(change.marketList, c.marketList);
        EXPECT_EQ(change.markets, c.markets);
        EXPECT_EQ(change.any(), c.marketList || !c.markets.empty());
        // A west or 03-round left by one case would already be there in the next one's first look,
        // and its change would not show.
        fs::remove_all(root);
        fs::create_directories(root);
    }
}

TEST_F(RecordSignatureTest, WhatCannotBeReadIsPartOfTheFingerprint)
{
    // This folder lies beside root, so clearing root after a case leaves the link targets in place
    // for the next.
    const std::string outside = scratch.makeDirectory("outside");
    WriteFileBytes(outside + "/command.txt", "the instructor's secret\n");
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string problem;
    };
    const Case cases[] = {
        {"the last command is a link to a folder outside",
         [&] { fs::create_directory_symlink(outside, at("bay/03-round")); },
         "Not a regular folder: " + at("bay/03-round")},
        {"its command.txt is a link",
         [&] {
             // create_symlink fails where the name is taken, so the real file goes first.
             fs::remove(at("bay/02-round/command.txt"));
             fs::create_symlink(outside + "/command.txt", at("bay/02-round/command.txt"));
         },
         "Not a regular file: " + at("bay/02-round/command.txt")},
        {"its command.txt is larger than the program writes it",
         [&] { WriteFileBytes(at("bay/02-round/command.txt"), std::string(RecordLimit::DescriptionBytes + 1, 'x')); },
         "command.txt is larger than the program ever writes it: " + at("bay/02-round/command.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const RecordSignature before = look();
        c.spoil();
        const RecordSignature after = look();
        // front() on an empty vector is undefined, so a wrong count must end the test here.
        ASSERT_EQ(after.markets.size(), 1u);
        EXPECT_EQ(after.markets.front().problem, c.problem);
        EXPECT_EQ(after.markets.front().lastDescription, std::nullopt);
        const RecordChange change = CompareRecordSignatures(before, after);
        // The folder of bay is still there, yet a new problem counts as a change of the list as
        // well as of the market.
        EXPECT_TRUE(change.marketList);
        EXPECT_EQ(change.markets, std::vector<std::string>{at("bay")});
        // Looked at again, it is the same: no change to follow.
        EXPECT_FALSE(CompareRecordSignatures(after, look()).any());
        fs::remove_all(root);
        fs::create_directories(root);
    }
}

TEST_F(RecordSignatureTest, AProgramStoppedInTheLastCommandChangesIt)
{
    // The lock a program writing the command holds.
    std::optional<OwnedDescriptor> writing = record.store().lockFolder(at("bay/02-round"));
    ASSERT_TRUE(writing.has_value());
    // Status running together with a held lock is what reads as in progress.
    const RecordSignature going = look();
    ASSERT_EQ(going.markets.size(), 1u);
    EXPECT_TRUE(going.markets.front().lastInProgress);
    // Letting go of the lock changes no byte of the record, so the difference found next comes
    // from lastInProgress alone.
    writing.reset();
    const RecordChange stopped = CompareRecordSignatures(going, look());
    EXPECT_EQ(stopped.markets, std::vector<std::string>{at("bay")});
    EXPECT_FALSE(stopped.marketList);
    // A command that ended is not looked at for its lock.
    WriteFileBytes(at("bay/02-round/command.txt"), "command round\nstatus complete\n");
    // The lock is held again on purpose: if it counted for a complete command, the next look would
    // say in progress.
    writing = record.store().lockFolder(at("bay/02-round"));
    EXPECT_FALSE(look().markets.front().lastInProgress);
}

TEST_F(RecordSignatureTest, ARecordThatIsNotThereOrNoFolder)
{
    fs::remove_all(root);
    // A missing root gives no markets and no problem; an ordinary file in its place gives no
    // markets and a problem, so the two compare as different.
    const RecordSignature none = look();
    EXPECT_TRUE(none.markets.empty());
    EXPECT_EQ(none.problem, "");
    WriteFileBytes(root, "not a folder");
    const RecordSignature file = look();
    EXPECT_TRUE(file.markets.empty());
    EXPECT_NE(file.problem, "");
    EXPECT_TRUE(CompareRecordSignatures(none, file).marketList);
}

} // namespace
