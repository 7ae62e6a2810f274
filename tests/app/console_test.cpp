/*
 * Runs the program's text mode on canned input and compares the exact text it prints, the errors
 * it reports and the input it leaves unread. The first fixture plays in a file system in memory,
 * once with plain lines and once as if at a terminal. Two hand-made stream buffers, tied together,
 * check that output is flushed and ends its line whenever input is fetched. The second fixture
 * plays a class with real folders, made-up sticks and a record of the commands. Its cases share
 * one game state, so the loop wipes folders and record before a case and takes the sticks away
 * after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "app/command_runner.h"
#include "app/text/console.h"
#include "game/drive_session.h"
#include "game/drives/removable_drive.h"
#include "game/files/memory_file_system.h"
#include "game/files/posix_file_system.h"
#include "game/state.h"
#include "record/disks/record_market_book.h"
#include "record/markets/market_in_play.h"
#include "record/recording/command_recorder.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_operator.h"
#include "tests/support/working_directory_guard.h"

namespace {

using namespace std::string_literals;

const std::string MenuText = "1 Initialize\n2 Read Students Disks\n3 End\n";
// Printed when a line names no command, and the menu follows again. An empty line counts as such:
// "bogus", "" and "4" give three hints and four menus, the fourth meeting the end of input.
const std::string Hint = "Type 1, 2 or 3, or the name of a command.\n";
// The first lines of "Initialize", up to the number of firms.
const std::string Initialize = "initialize the game\nwhat market do you want to initialize?\nname [market]\n"
                               "how many firms are there in this market?\nnumber [number]\n";

class ConsoleTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the folder is added when state already names
    // it.
    ConsoleTest() { files.addDirectory("disk"); }

    MemoryFileSystem files;
    // Must stay below files, which it is built from: members are constructed in the order of their
    // declaration.
    GameState state{files, "disk"};
    FixedSeedRandom random{1};
};

struct MenuCase {
    const char* name;
    // A std::string rather than a char pointer, so that an input written with the s suffix keeps
    // its NUL; a plain literal would be cut off there.
    std::string input;
    std::string out;
    std::string err;
    std::string left; // what the text mode leaves unread
};

TEST_F(ConsoleTest, RunsTheChosenCommandUntilEndOrTheEndOfInput)
{
    // The input holds a line for the menu, then one for each notice or question. In
    // "INITIALIZE\n\n\x1b\nfour\n" the empty line answers the first notice, the ESC line the
    // market name, and "four" the number of firms, which fails; the menu then comes back and meets
    // the end of input.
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
    // The cases run in order on the same state and random source, so one added in the middle
    // changes what the later ones start from.
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        std::ostringstream err;
        // Zero is expected even where a command failed: a failure goes to err and the menu
        // returns.
        EXPECT_EQ(RunConsole(state, random, in, out, err), 0);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
        // Reads straight from the buffer, so it works even when the run has already set the
        // stream's end or fail flag. For "3\nok\nleft over\n", End takes "3", its notice takes
        // "ok", and "left over\n" must remain.
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(ConsoleTest, TheFileLineOfAFailureShowsAControlInTheFolderEscaped)
{
    // The folder exists only in memory. The "[" also ends the hex escape, as it is no hex digit.
    files.addDirectory("d\x1b[2Jisk");
    state.files.setDiskDirectory("d\x1b[2Jisk");
    std::istringstream in("2\n\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunConsole(state, random, in, out, err), 0);
    // The doubled backslash expects the four visible characters \x1b in place of the single ESC
    // byte.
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
    // Called when the buffer is full. It has to be emptied first, so that c has room as the first
    // byte of the next batch. With eof there is nothing to store, and 0 means success because it
    // differs from eof.
    int overflow(int c) override
    {
        deliver();
        if (c == traits_type::eof())
            return 0;
        *pptr() = static_cast<char>(c);
        pbump(1);
        return c;
    }
    // A flush of the stream ends up here; returning -1 instead would mark the stream as bad.
    int sync() override
    {
        deliver();
        return 0;
    }

private:
    void deliver()
    {
        delivered.append(pbase(), pptr());
        // Moves the write position back to the start; otherwise the next flush would deliver the
        // same bytes again.
        setp(buffer_, buffer_ + sizeof buffer_);
    }

    // Far larger than what the test prints, so there text reaches delivered through a flush and
    // not because the buffer filled up.
    char buffer_[4096];
};

// An input buffer that hands over one line at a time and notes, each time,
// whether everything printed so far had been flushed and ended its line.
class CheckingInput : public std::streambuf {
public:
    // Keeps a reference to the output buffer, which must therefore outlive this one.
    CheckingInput(std::string text, HoldingOutput& output) : text_(std::move(text)), output_(output) {}

    // Counts fetches of a new line, including one that finds the end of the text.
    int reads = 0;
    int readsOnAHalfLine = 0;

protected:
    int underflow() override
    {
        // Characters of the current line are still unread, so this is no new read and is not
        // counted.
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        ++reads;
        // Empty delivered text is fine as long as nothing is pending: a read before any output has
        // no half line in front of it.
        if (output_.pending() != 0 || (!output_.delivered.empty() && output_.delivered.back() != '\n'))
            ++readsOnAHalfLine;
        if (position_ == text_.size())
            return traits_type::eof();
        std::size_t end = text_.find('\n', position_);
        // Includes the LF in the line; a last line without one runs to the end of the text. For
        // "x\n1\n" the first call finds the LF at 1 and hands over positions 0 and 1, and the next
        // starts at 2.
        end = end == std::string::npos ? text_.size() : end + 1;
        char* begin = text_.data() + position_;
        setg(begin, begin, text_.data() + end);
        position_ = end;
        return traits_type::to_int_type(*gptr());
    }

private:
    // The stream reads directly from this string's memory, so it must not change once reading has
    // begun.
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
    // The input has nine lines: "x", four for Initialize, two for Read Students Disks and two for
    // End. A tenth read would mean that the text mode asked for more after End.
    EXPECT_EQ(inBuffer.reads, 9);
    EXPECT_EQ(inBuffer.readsOnAHalfLine, 0);
}

TEST_F(ConsoleTest, AtATerminalTheMenuPromptsAndANoticeAsksForEnter)
{
    // What is typed is not echoed into out, so the next text follows "> " directly. Only where the
    // input ends, with no Enter typed, does the program add the LF itself.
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
        // The last argument selects the behaviour at a terminal, which the other tests leave off.
        EXPECT_EQ(RunConsole(state, random, in, out, err, true), 0);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

// A class with the instructor's record, played in text mode: sticks behind a
// made-up mount table, or a fixed folder.
class ConsoleClassTest : public ::testing::Test {
public:
    // Runs the text mode on the input; what it printed on standard output.
    std::string run(const std::string& input, std::string& errors)
    {
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_EQ(RunConsole(state, random, in, out, err, false, &recorder), 0);
        errors = err.str();
        return out.str();
    }

    // Plays a command through the record with a scripted operator.
    void play(GameCommand command, ScriptedOperator& op)
    {
        const GameCommandOutcome outcome = RunGameCommand(state, op, random, command, &recorder);
        // A stopped command is no failure and passes here. ASSERT leaves only this function, so
        // the caller carries on after a failure.
        ASSERT_FALSE(outcome.failure) << outcome.failure->text;
    }

    // Lasts until useDiskDirectory is called, which the case loop does after each run.
    void useSticks() { state.useDrive(drive); }
    void plugOnly(const std::string& stick)
    {
        volumes.volumes.clear();
        volumes.plug(stick);
    }

    // The members below depend on this order: the folders come from scratch, and state, recorder,
    // book and drive are built from members above them. Destruction runs in reverse, so scratch
    // goes last.
    ScratchDirectory scratch;
    WorkingDirectoryGuard workingDirectory{scratch.path()};
    PosixFileSystem posix;
    RecordingFileSystem recording{posix};
    std::string fixed = scratch.makeDirectory("disk");
    std::string stick1 = scratch.makeDirectory("s1");
    std::string stick2 = scratch.makeDirectory("s2");
    GameState state{recording, fixed};
    std::uint64_t nextSeed = 7;
    // Hands out 7, 8, 9 and so on as seeds, so runs are repeatable. The lambda reads nextSeed
    // through this, which is why that member stands first.
    SeedLogRandom random{[this] { return nextSeed++; }};
    CommandRecorder recorder{recording, random, posix, scratch.file("record")};
    RecordMarketBook book{recorder.record(), &recorder, std::nullopt};
    FakeVolumes volumes;
    RemovableDrive drive{volumes, posix, ""};
};

TEST_F(ConsoleClassTest, TheQuestionsOfAClassAsLines)
{
    // Picks Initialize, passes its notice, names the market Bay and asks for 2 firms.
    const std::string initializeBay = "1\n\nBay\n2\n";
    const std::string putFirm2On =
        "s1 holds firm 1 of Bay. Put firm 2's files on it, so that it holds firm 2 from now on?\n"
        "Use it/Keep waiting [Keep waiting]\n";
    const std::string firm2Wait = "This disk holds firm 1 of market Bay. Insert the disk of firm 2.\n";
    // One stick for the whole market: firm 2 waits, since it holds firm 1.
    const auto oneStick = [](ConsoleClassTest& t) {
        t.useSticks();
        t.plugOnly(t.stick1);
    };
    // After initializeBay, three empty lines pass the three notices printed here; the line after
    // them already answers the wait for firm 2's disk.
    const std::string upToFirm2Wait = Initialize +
                                      "please insert a disk with enough space\nI am initializing students firm 1 "
                                      "now\nI am initializing students firm 2 now\n" +
                                      firm2Wait;
    struct Case {
        const char* name;
        std::function<void(ConsoleClassTest&)> prepare;
        std::string input;
        std::function<std::string(ConsoleClassTest&)> out; // after the menu, up to the menu again
        // Called after the run, so a case can build its text from what the record holds by then,
        // as the market question does.
        std::function<std::string(ConsoleClassTest&)> err;
    };
    const Case cases[] = {
        // "use" asks the question that names both firms; an empty line keeps
        // waiting, "use it" puts firm 2 on it.
        {"use on another firm's stick", oneStick, initializeBay + "\n\n\nuse\n\nuse\nuse it\n\n",
         [&](ConsoleClassTest&) {
             // The wait line returns after "keep waiting" but not after "use it", which goes
             // straight on to the closing notice.
             return upToFirm2Wait + putFirm2On + firm2Wait + putFirm2On + "Now press the button read students disk\n";
         },
         [](ConsoleClassTest&) { return std::string(); }},
        // "Stop" after firm 1 is no error: what stays is a line of its own.
        {"the stop line", oneStick, initializeBay + "\n\n\n\x1b\nstop\n",
         [&](ConsoleClassTest&) {
             // The ESC line at the wait raises the stop question and "stop" confirms it. The
             // closing message takes no Enter, so the input ends there.
             return upToFirm2Wait + "Firm 1 is initialized; firm 2 is not.\n" + StopQuestion +
                    "\nstop or keep waiting [keep waiting]\n"
                    "The initialization of Bay stopped after firm 1: firm 2 is not initialized. Initialize the "
                    "market again to give every firm its files.\n";
         },
         [](ConsoleClassTest&) { return std::string(); }},
        // A round stopped after firm 1 (both sticks are in now): Enter takes
        // the default, Finish.
        {"the stopped round's question",
         [](ConsoleClassTest& t) {
             t.useSticks();
             ScriptedOperator op({"Bay", "2"});
             // Changes sticks at the notices, so that firm 1 and firm 2 each find their own stick
             // without a wait until the results of firm 2 are due.
             op.onNotice = [&t](const std::string& notice) {
                 if (notice == "please insert a disk with enough space" ||
                     notice == "Simulating how to read the students decisions" ||
                     notice == "Computing and writing students resultfile 1 now")
                     t.plugOnly(t.stick1);
                 if (notice == "I am initializing students firm 2 now" ||
                     notice == "I am reading the decisions of students group 1 now")
                     t.plugOnly(t.stick2);
             };
             t.play(GameCommand::Initialize, op);
             // Set only after Initialize has been played. In the round, nothing plugs stick 2
             // after result file 1, so the wait for it is cancelled, and the true below confirms
             // the stop.
             op.onWait = [](const std::string&) { return DiskWaitEnd::Cancelled; };
             op.stopAnswers = {true};
             t.play(GameCommand::ReadStudentsDisks, op);
             // Added beside stick 1, so finishing the round in the run needs no change of disk.
             t.volumes.plug(t.stick2);
         },
         "2\n\n\n",
         [](ConsoleClassTest&) {
             // Of the input "2\n\n\n", the first empty line takes Finish and the second passes the
             // notice about result file 2. Firm 1's results are not computed again.
             return std::string("Round 1 stopped after firm 1. Finish it, or play it again from the start (new "
                                "results for every firm)?\nPlay again/Finish [Finish]\n"
                                "Computing and writing students resultfile 2 now\n"
                                "Round 1 of market 'Bay' is finished: resultfile2 written; resultfile1 was written "
                                "before.\n");
         },
         [](ConsoleClassTest&) { return std::string(); }},
        // Two markets named "market", both at their initialization: their
        // files are the same, and the text mode cannot ask which is meant.
        {"the market question",
         [](ConsoleClassTest& t) {
             for (int market = 0; market < 2; ++market) {
                 ScriptedOperator op({"market", "1"});
                 t.play(GameCommand::Initialize, op);
             }
         },
         "2\n\n", [](ConsoleClassTest&) { return std::string("Simulating how to read the students decisions\n"); },
         [](ConsoleClassTest& t) {
             return SharedNameText(t.recorder.record(), t.recorder.record().markets()) + ".\n";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleClassTest& fixture = *this;
        // Without this, markets and stopped rounds of earlier cases would stay in the record and
        // could change the questions asked.
        std::filesystem::remove_all(scratch.file("record"));
        for (const std::string& folder : {fixed, stick1, stick2}) {
            std::filesystem::remove_all(folder);
            // Made anew under the same paths, which state and the sticks go on using.
            std::filesystem::create_directory(folder);
        }
        state.marketBook = &book;
        c.prepare(fixture);
        std::string errors;
        // The added "3\n\n" ends every case through End and its notice, which accounts for the
        // last menu and the farewell. This call also fills errors, so it has to come before the
        // check below.
        EXPECT_EQ(run(c.input + "3\n\n", errors), MenuText + c.out(fixture) + MenuText + "see ya later aligator\n");
        EXPECT_EQ(errors, c.err(fixture));
        // Undoes useSticks for the next case, since a case without it, like the market question,
        // expects the fixed folder.
        state.useDiskDirectory();
        volumes.volumes.clear();
    }
}

} // namespace
