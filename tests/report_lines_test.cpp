/*
 * Checks the writers that put a separator, a caption or a caption with an amount into the result
 * file. Two tests create the file under its drive a: name in a memory file system, write to it and
 * compare the bytes found in the disk folder. The last test opens no file, so each writer has to
 * raise the error itself.
 */
#include "game/report_lines.h"

#include <gtest/gtest.h>

#include "game/files/memory_file_system.h"
#include "game/state.h"

namespace {

class ReportLinesTest : public ::testing::Test {
protected:
    MemoryFileSystem system;
    GameState state{system, "disk"};

    void SetUp() override { system.addDirectory("disk"); }

    std::string written()
    {
        state.resultFile.Close();
        state.files.CheckIo();
        return system.file("disk/resultfile1").value_or("<none>");
    }
};

TEST_F(ReportLinesTest, SeparatorLineIsFiftyAsterisksAndALineEnd)
{
    state.resultFile.CreateForWriting("a:resultfile1");
    state.resultFile.WriteText("before");
    SeparatorLine(state);
    EXPECT_EQ(written(), "before" + std::string(50, '*') + "\r\n");
}

TEST_F(ReportLinesTest, CaptionsAndAmountsMakeWholeLines)
{
    state.resultFile.CreateForWriting("a:resultfile1");
    WriteTextLine(state, "BALANCE");
    WriteAmountLine(state, "debts ", 300000);
    // The lowest 32-bit amount, written as a subtraction because 2147483648 does not fit an int.
    WriteAmountLine(state, "loss ", -2147483647 - 1);
    WriteAmountLine64(state, "total ", 10000000000LL);
    WriteTextLine(state, "");
    EXPECT_EQ(written(), "BALANCE\r\ndebts 300000\r\nloss -2147483648\r\ntotal 10000000000\r\n\r\n");
}

TEST_F(ReportLinesTest, EachStatementEndsWithTheCheck)
{
    // No result file is open: the very first statement reports it.
    struct Case {
        const char* name;
        void (*statement)(GameState&);
    };
    const Case cases[] = {
        {"separator", [](GameState& s) { SeparatorLine(s); }},
        {"text line", [](GameState& s) { WriteTextLine(s, "x"); }},
        {"amount line", [](GameState& s) { WriteAmountLine(s, "x ", 1); }},
        {"64-bit amount line", [](GameState& s) { WriteAmountLine64(s, "x ", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.statement(state);
            FAIL() << "no failure raised";
        } catch (const FileFailure& failure) {
            EXPECT_EQ(failure.message(), "I/O error 105");
        }
        // Raising the failure has also cleared the error, so the next case starts from 0.
        EXPECT_EQ(state.files.errorCode(), 0);
    }
}

} // namespace
