#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "app/text/console.h"
#include "game/files/memory_file_system.h"
#include "game/state.h"
#include "tests/support/fixed_seed_random.h"

namespace {

using namespace std::string_literals;

const std::string MenuText = "1 Initialize\n2 Read Students Disks\n3 End\n";
const std::string Hint = "Type 1, 2 or 3, or the name of a command.\n";
// The first lines of "Initialize", up to the number of firms.
const std::string Initialize = "initialize the game\nwhat market do you want to initialize?\nname [market]\n"
                               "how many firms are there in this market?\nnumber [number]\n";

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() { files.addDirectory("disk"); }

    MemoryFileSystem files;
    GameState state{files, "disk"};
    FixedSeedRandom random{1};
};

struct MenuCase {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
    std::string left; // what the text mode leaves unread
};

TEST_F(ConsoleTest, RunsTheChosenCommandUntilEndOrTheEndOfInput)
{
    const MenuCase cases[] = {
        {"end of input at the menu", "", MenuText, "", ""},
        {"a last line without LF", "3", MenuText + "see ya later aligator\n", "", ""},
        {"no command", "bogus\n\n4\n", MenuText + Hint + MenuText + Hint + MenuText + Hint + MenuText, "", ""},
        {"End by number", "3\nok\nleft over\n", MenuText + "see ya later aligator\n", "", "left over\n"},
        {"End by caption, any case, blanks around", "  eNd \r\n\n", MenuText + "see ya later aligator\n", "", ""},
        {"Initialize by caption, failing", "INITIALIZE\n\n\x1b\nfour\n", MenuText + Initialize + MenuText,
         "'four' is not a valid integer value.\n", ""},
        {"Read Students Disks by caption, failing", "read students disks\n\n3\n\n",
         MenuText + "Simulating how to read the students decisions\n" + MenuText + "see ya later aligator\n",
         "File not found.\n  a:parameters is " + (std::filesystem::current_path() / "disk/parameters").string() + "\n",
         ""},
        {"a count with a NUL: the error line shows it", "1\n\n\x1b\n3\0\n"s, MenuText + Initialize + MenuText,
         "'3\\x00' is not a valid integer value.\n", ""},
        {"a count with an escape sequence: the error line shows it", "1\n\n\x1b\n3\x1b[2J\x9b\n",
         MenuText + Initialize + MenuText, "'3\\x1b[2J\\x9b' is not a valid integer value.\n", ""},
        {"a market name with a CR", "1\n\nab\r7\n",
         MenuText + "initialize the game\nwhat market do you want to initialize?\nname [market]\n" + MenuText,
         "A market name cannot contain a CR, an LF or a NUL character.\n", ""},
        {"a failure, then a working command", "1\n\nBay\n\n1\n\n\x1b\n0\n\n\n",
         MenuText + Initialize + MenuText + Initialize +
             "please insert a disk with enough space\nNow press the button read students disk\n" + MenuText,
         "'' is not a valid integer value.\n", ""},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunConsole(state, random, in, out, err), 0);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(ConsoleTest, TheFileLineOfAFailureShowsAControlInTheFolderEscaped)
{
    files.addDirectory("d\x1b[2Jisk");
    state.files.setDiskDirectory("d\x1b[2Jisk");
    std::istringstream in("2\n\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunConsole(state, random, in, out, err), 0);
    EXPECT_EQ(err.str(), "File not found.\n  a:parameters is " + std::filesystem::current_path().string() +
                             "/d\\x1b[2Jisk/parameters\n");
}

// An output buffer that holds what is written until it is flushed, so a test
// sees what a script reading the pipe would have received.
class HoldingOutput : public std::streambuf {
public:
    HoldingOutput() { setp(buffer_, buffer_ + sizeof buffer_); }

    std::size_t pending() const { return static_cast<std::size_t>(pptr() - pbase()); }
    std::string delivered;

protected:
    int overflow(int c) override
    {
        deliver();
        if (c == traits_type::eof())
            return 0;
        *pptr() = static_cast<char>(c);
        pbump(1);
        return c;
    }
    int sync() override
    {
        deliver();
        return 0;
    }

private:
    void deliver()
    {
        delivered.append(pbase(), pptr());
        setp(buffer_, buffer_ + sizeof buffer_);
    }

    char buffer_[4096];
};

// An input buffer that hands over one line at a time and notes, each time,
// whether everything printed so far had been flushed and ended its line.
class CheckingInput : public std::streambuf {
public:
    CheckingInput(std::string text, HoldingOutput& output) : text_(std::move(text)), output_(output) {}

    int reads = 0;
    int readsOnAHalfLine = 0;

protected:
    int underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        ++reads;
        if (output_.pending() != 0 || (!output_.delivered.empty() && output_.delivered.back() != '\n'))
            ++readsOnAHalfLine;
        if (position_ == text_.size())
            return traits_type::eof();
        std::size_t end = text_.find('\n', position_);
        end = end == std::string::npos ? text_.size() : end + 1;
        char* begin = text_.data() + position_;
        setg(begin, begin, text_.data() + end);
        position_ = end;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string text_;
    std::size_t position_ = 0;
    HoldingOutput& output_;
};

TEST_F(ConsoleTest, EveryReadFindsTheOutputFlushedAndEndingItsLine)
{
    HoldingOutput outBuffer;
    CheckingInput inBuffer("x\n1\n\n\x1b\nfour\n2\n\n3\n\n", outBuffer);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    std::ostringstream err;
    EXPECT_EQ(RunConsole(state, random, in, out, err), 0);
    EXPECT_EQ(inBuffer.reads, 9);
    EXPECT_EQ(inBuffer.readsOnAHalfLine, 0);
}

TEST_F(ConsoleTest, AtATerminalTheMenuPromptsAndANoticeAsksForEnter)
{
    const std::string Prompted = MenuText + "> ";
    const MenuCase cases[] = {
        {"End", "3\n\n", Prompted + "see ya later aligator [Enter]", "", ""},
        // Ctrl+D at a prompt: the shell's prompt must not follow ours on its line.
        {"end of input at the menu", "", Prompted + "\n", "", ""},
        {"end of input at a notice", "3\n", Prompted + "see ya later aligator [Enter]\n", "", ""},
        {"no command", "x\n3\n\n", Prompted + Hint + Prompted + "see ya later aligator [Enter]", "", ""},
        // A question's prompt ends in ": ", and the answer is typed on its line.
        {"a question and a failure", "1\n\n\x1b\nfour\n3\n\n",
         Prompted + "initialize the game [Enter]" +
             "what market do you want to initialize?\nname [market]: "
             "how many firms are there in this market?\nnumber [number]: " +
             Prompted + "see ya later aligator [Enter]",
         "'four' is not a valid integer value.\n", ""},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunConsole(state, random, in, out, err, true), 0);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

} // namespace
