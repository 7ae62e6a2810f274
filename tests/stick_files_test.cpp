// What a firm's stick should hold now: the firm file (and for the first firm
// the parameters) from the initialization, and the result file of the latest
// command that kept it whole, whatever became of that command.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/files/command_failure.h"
#include "record/markets/market_results.h"
#include "record/markets/stick_files.h"
#include "record/store/market_record.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Checks which files of the record belong on a firm's stick, for a market whose second round
// failed part-way. SetUp leaves three commands: the initialization, a whole round, and a round
// that kept firm 1's result file, failed on firm 2's and never reached firm 3. A table case
// restores that record, may edit or remove parts of it, and reads it anew before calling
// LatestStickFiles. The firm file and the first firm's parameters must be whole in the
// initialization or the call fails, whereas the result file is the newest whole one and may be
// absent.
class StickFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(market.initialize("south", 3), "");
        ASSERT_EQ(market.playRound(), "");
        // The second round fails on firm 2's result file: firm 2's stick
        // keeps the first round's.
        fs::remove(market.disk + "/resultfile2");
        // A directory at this path keeps round 2 from writing firm 2's result file, so the command
        // fails after firm 1.
        fs::create_directory(market.disk + "/resultfile2");
        ASSERT_NE(market.playRound(), "");
        fs::remove(market.disk + "/resultfile2");
        fs::copy(market.root, pristine, fs::copy_options::recursive);
    }

    void restore()
    {
        // The cases change the record in place, so without this the damage of one would carry over
        // to the next.
        fs::remove_all(market.root);
        fs::copy(pristine, market.root, fs::copy_options::recursive);
    }

    void edit(const std::string& path, const std::string& from, const std::string& to)
    {
        std::string bytes = ReadFileBytes(path);
        // Changes the first occurrence only. If from is not in the file, find gives npos and
        // replace throws, so a case cannot pass on a record it did not change.
        bytes.replace(bytes.find(from), from.size(), to);
        WriteFileBytes(path, bytes);
    }

    // The files as "folder round name" lines, the folder as its command's number.
    std::vector<std::string> shown(const std::vector<StickFile>& files)
    {
        std::vector<std::string> lines;
        for (const StickFile& file : files) {
            const std::string folder = fs::path(file.commandFolder).filename().string();
            // Firm 1's file from round 2 becomes "03-round 2 1 resultfile1": folder, round, firm
            // and name.
            lines.push_back(folder + " " + std::to_string(file.round) + " " + std::to_string(file.listed.firm) + " " +
                            file.listed.name + (file.listed.complete ? "" : " incomplete"));
        }
        return lines;
    }

    RecordedMarket market;
    std::string pristine = market.scratch.file("pristine");
};

TEST_F(StickFilesTest, TakesTheFirmFileFromTheInitializationAndTheNewestWholeResultFile)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int firm;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"the first firm",
         [] {},
         1,
         {"01-initialize 0 1 parameters", "01-initialize 0 1 firmfile", "03-round 2 1 resultfile1"}},
        {"a firm whose file the last round failed to write",
         [] {},
         2,
         {"01-initialize 0 2 firmfile", "02-round 1 2 resultfile2"}},
        {"a firm the last round never reached", [] {}, 3, {"01-initialize 0 3 firmfile", "02-round 1 3 resultfile3"}},
        {"an interrupted round counts",
         [&] { edit(market.commandFolder(3) + "/command.txt", "status incomplete", "status running"); },
         1,
         {"01-initialize 0 1 parameters", "01-initialize 0 1 firmfile", "03-round 2 1 resultfile1"}},
        {"a copy cut short does not",
         [&] {
             // The newest copy is passed over once it is listed as incomplete, and round 1's takes
             // its place.
             edit(market.commandFolder(3) + "/command.txt", "file 1 resultfile1 complete",
                  "file 1 resultfile1 incomplete");
         },
         1,
         {"01-initialize 0 1 parameters", "01-initialize 0 1 firmfile", "02-round 1 1 resultfile1"}},
        {"the initialization's when no round kept one",
         [&] {
             // A command without its description no longer counts, so the choice falls back past
             // both rounds to the initialization.
             fs::remove(market.commandFolder(2) + "/command.txt");
             fs::remove(market.commandFolder(3) + "/command.txt");
         },
         3,
         {"01-initialize 0 3 firmfile", "01-initialize 0 3 resultfile3"}},
        {"no result file where none was kept whole",
         [&] {
             // Round 2 never reached firm 3, so with round 1 out and the initialization's copy
             // incomplete no result file is left, which is not a failure.
             fs::remove(market.commandFolder(2) + "/command.txt");
             edit(market.commandFolder(1) + "/command.txt", "file 3 resultfile3 complete",
                  "file 3 resultfile3 incomplete");
         },
         3,
         {"01-initialize 0 3 firmfile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore();
        c.spoil();
        const MarketRecord record = market.record();
        EXPECT_EQ(shown(LatestStickFiles(record, record.markets().back(), c.firm)), c.files);
    }
}

TEST_F(StickFilesTest, RefusesAFirmTheInitializationDidNotKeepWhole)
{
    const std::string initialize = market.commandFolder(1);
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int firm;
        std::string text;
    };
    // Firm 5 gets its own text since no file at all is listed for it, while firm 2 without its
    // firmfile is told just that.
    const Case cases[] = {
        {"a firm the market does not have", [] {}, 5, "The record of market 'south' holds no files of firm 5"},
        {"a firm file cut short",
         [&] { edit(initialize + "/command.txt", "file 2 firmfile complete", "file 2 firmfile incomplete"); }, 2,
         "The record holds only part of firmfile of firm 2: the initialization failed while writing it"},
        {"parameters cut short",
         [&] { edit(initialize + "/command.txt", "file 1 parameters complete", "file 1 parameters incomplete"); }, 1,
         "The record holds only part of parameters of firm 1: the initialization failed while writing it"},
        {"no firm file listed", [&] { edit(initialize + "/command.txt", "file 2 firmfile", "file 2 otherfile"); }, 2,
         "The record of market 'south' holds no firmfile of firm 2"},
        {"no initialization", [&] { fs::remove_all(initialize); }, 2,
         "The record of market 'south' holds no initialization, so no firmfile of firm 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore();
        c.spoil();
        const MarketRecord record = market.record();
        try {
            LatestStickFiles(record, record.markets().back(), c.firm);
            // Reached only if the call returns, which would otherwise let the case pass unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const CommandFailure& failure) {
            EXPECT_EQ(failure.message(), c.text);
        }
    }
}

TEST_F(StickFilesTest, CountsTheFirmsOfTheInitialization)
{
    // Reads the record anew at each call, so the second count sees that the folder is gone.
    const auto firms = [&] {
        return MarketFirmCount(MarketResults(market.record(), market.record().markets().back()));
    };
    EXPECT_EQ(firms(), 3);
    // Both rounds are still there, yet the count rests on the initialization and is 0 without it.
    fs::remove_all(market.commandFolder(1));
    EXPECT_EQ(firms(), 0);
}

} // namespace
