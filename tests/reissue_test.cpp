#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "game/files/command_failure.h"
#include "record/command_choice.h"
#include "record/market_record.h"
#include "record/reissue.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

class ReissueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(market.initialize("south", 3), "");
        ASSERT_EQ(market.playRound(), "");
        ASSERT_EQ(market.playRound(), "");
        std::filesystem::remove_all(market.disk);
        std::filesystem::create_directory(market.disk);
        market.op.events.clear();
    }

    std::string failureOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const CommandFailure& failure) {
            market.state.abandonOpenFiles();
            return failure.message();
        }
        return std::string();
    }

    std::vector<std::string> diskFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(market.disk))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    RecordedMarket market;
};

TEST_F(ReissueTest, WritesTheSameBytesAsTheRecord)
{
    struct Case {
        std::optional<int> round;
        int firm;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {std::nullopt, 2, {"resultfile2"}},
        {1, 3, {"resultfile3"}},
        {0, 1, {"firmfile", "parameters", "resultfile1"}},
        {0, 3, {"firmfile", "resultfile3"}},
    };
    const MarketRecord record = market.record();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firm);
        std::filesystem::remove_all(market.disk);
        std::filesystem::create_directory(market.disk);
        market.op.events.clear();
        const std::string folder = ChooseRecordedCommand(record, std::nullopt, c.round);

        ReissueFirm(market.state, market.op, market.record(), folder, c.firm);

        EXPECT_EQ(market.op.events, std::vector<OperatorEvent>{Notice("I am writing the files of students firm " +
                                                                      std::to_string(c.firm) + " again now")});
        EXPECT_EQ(diskFiles(), c.files);
        for (const std::string& name : c.files)
            EXPECT_EQ(ReadFileBytes(market.disk + "/" + name), market.record().fileBytes(folder, c.firm, name)) << name;
    }
    EXPECT_EQ(ReadFileBytes(market.disk + "/firmfile"), "south33");
}

TEST_F(ReissueTest, ChoosesTheCommandOrSaysWhyNot)
{
    const MarketRecord record = market.record();
    const std::string marketFolder = market.marketFolder();
    struct Case {
        std::optional<std::string> market;
        std::optional<int> round;
        std::string folderOrText;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, market.commandFolder(3)},
        {"south", 0, market.commandFolder(1)},
        {std::filesystem::path(marketFolder).filename().string(), 2, market.commandFolder(3)},
        {"south", 3, "The record of market 'south' holds no round 3"},
        {"north", std::nullopt, "The record holds no market named 'north'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderOrText);
        std::string chosen;
        const std::string text = failureOf([&] { chosen = ChooseRecordedCommand(record, c.market, c.round); });
        EXPECT_EQ(text.empty() ? chosen : text, c.folderOrText);
    }
    EXPECT_EQ(failureOf([&] {
                  ChooseRecordedCommand(MarketRecord(market.posix, market.scratch.file("empty")), std::nullopt, 1);
              }),
              "The record holds no market yet");
}

TEST_F(ReissueTest, RefusesFilesItCannotVouchFor)
{
    const std::string round = market.commandFolder(3);
    const std::string description = ReadFileBytes(round + "/command.txt");
    struct Case {
        std::string what;
        std::string from;
        std::string to;
        int firm;
        std::string text;
    };
    const Case cases[] = {
        {"a file cut short", "file 2 resultfile2 complete", "file 2 resultfile2 incomplete", 2,
         "The record holds only part of resultfile2 of firm 2: the command failed while writing it"},
        {"a name edited to leave the disk", "file 2 resultfile2 complete", "file 2 ../escape complete", 2,
         "The record holds a file '../escape' that is no file of firm 2"},
        {"another firm's file", "file 2 resultfile2 complete", "file 2 resultfile1 complete", 2,
         "The record holds a file 'resultfile1' that is no file of firm 2"},
        {"a firm the command never reached", "", "", 5, "The record of this command holds no files of firm 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string edited = description;
        if (!c.from.empty())
            edited.replace(edited.find(c.from), c.from.size(), c.to);
        WriteFileBytes(round + "/command.txt", edited);
        market.op.events.clear();

        EXPECT_EQ(failureOf([&] { ReissueFirm(market.state, market.op, market.record(), round, c.firm); }), c.text);
        EXPECT_TRUE(market.op.events.empty());
        EXPECT_TRUE(diskFiles().empty());
    }
}

TEST_F(ReissueTest, ARoundStoppedHalfWayGivesWhatItListed)
{
    // A program stopped during the round left its folder running, with the
    // copies it had finished listed.
    const std::string round = market.commandFolder(3);
    std::string description = ReadFileBytes(round + "/command.txt");
    description.replace(description.find("status complete"), 15, "status running");
    description.erase(description.find("file 3 resultfile3"));
    WriteFileBytes(round + "/command.txt", description);
    const MarketRecord record = market.record();
    ASSERT_TRUE(record.commands(market.marketFolder()).back().interrupted);

    ReissueFirm(market.state, market.op, record, round, 2);
    EXPECT_EQ(ReadFileBytes(market.disk + "/resultfile2"), record.fileBytes(round, 2, "resultfile2"));
    EXPECT_EQ(failureOf([&] { ReissueFirm(market.state, market.op, record, round, 3); }),
              "The record of this command holds no files of firm 3");
}

} // namespace
