#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/console_operator.h"
#include "app/descriptor_input.h"

namespace {

struct AskCase {
    const char* name;
    std::string input;
    std::string result;
    std::string left;  // what the box leaves unread
};

TEST(ConsoleOperatorAskText, ReadsOneLineAsTypedAndTreatsEscapeAndEndAsCancel)
{
    const AskCase cases[] = {
        {"a word", "Bay\nnext\n", "Bay", "next\n"},
        {"an empty line", "\nnext\n", "", "next\n"},
        {"blanks kept", "  Hotel  Bay \n", "  Hotel  Bay ", ""},
        {"CR LF line end", "Bay\r\n", "Bay", ""},
        {"a CR inside stays", "B\ray\n", "B\ray", ""},
        {"the escape line", "\x1b\nnext\n", "market", "next\n"},
        {"escape with CR LF", "\x1b\r\n", "market", ""},
        {"escape and more is text", "\x1b\x1b\n", "\x1b\x1b", ""},
        {"end of input", "", "market", ""},
        {"a last line without LF", "Bay", "Bay", ""},
        {"single bytes", "H\xf4tel\n", "H\xf4tel", ""},
        {"255 kept", std::string(255, 'x') + "\n", std::string(255, 'x'), ""},
        {"300 cut", std::string(300, 'x') + "\nnext\n", std::string(255, 'x'), "next\n"},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        ConsoleOperator op(in, out);
        EXPECT_EQ(op.AskText("what market do you want to initialize?", "name", "market"), c.result);
        EXPECT_EQ(out.str(), "what market do you want to initialize?\nname [market]\n");
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

TEST(ConsoleOperatorNotice, PrintsTheTextAndConsumesExactlyOneLine)
{
    std::istringstream in("anything at all\n3\n");
    std::ostringstream out;
    ConsoleOperator op(in, out);
    op.ShowNotice("I am initializing students firm 10 now");
    EXPECT_EQ(out.str(), "I am initializing students firm 10 now\n");
    std::string left(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(left, "3\n");
}

TEST(ConsoleOperatorNotice, TheEndOfInputDismissesIt)
{
    std::istringstream in("");
    std::ostringstream out;
    ConsoleOperator op(in, out);
    op.ShowNotice("first");
    op.ShowNotice("second");
    EXPECT_EQ(out.str(), "first\nsecond\n");
}

// Market names, firm files and disk labels come from outside; what the
// operator prints of them must not steer the terminal.
TEST(ConsoleOperatorOutsideText, EveryTextPrintsWithItsControlsEscaped)
{
    struct Case {
        const char* name;
        std::function<void(ConsoleOperator&)> act;
        std::string out;
    };
    const Case cases[] = {
        {"a notice naming a market", [](ConsoleOperator& op) { op.ShowNotice("market bay\x1b]0;pwned\x07 is done"); },
         "market bay\\x1b]0;pwned\\x07 is done\n"},
        {"a question's caption, prompt and default",
         [](ConsoleOperator& op) { op.AskText("what \x1b[2J?", "name\x9b", "bay\r\n"); },
         "what \\x1b[2J?\nname\\x9b [bay\\x0d\\x0a]\n"},
        {"a wait naming the market of a firm file",
         [](ConsoleOperator& op) {
             op.WaitForDisk("This disk holds firm 1 of market \x1b[2J.", false, [] { return true; });
         },
         "This disk holds firm 1 of market \\x1b[2J.\n"},
        {"a disk label and folder",
         [](ConsoleOperator& op) {
             op.ChooseDisk("Which disk is drive a:?", {{"FIRM\x1b", "/media/\x07x"}});
         },
         "Which disk is drive a:?\n1 FIRM\\x1b (/media/\\x07x)\nchoice [1]\n"},
        {"a question naming a disk label",
         [](ConsoleOperator& op) {
             op.Confirm("resultfile2 on FIRM\x1b[2J holds other results. Replace it?", "Replace", "Keep\x07");
         },
         "resultfile2 on FIRM\\x1b[2J holds other results. Replace it?\nReplace/Keep\\x07 [Keep\\x07]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in("\n");
        std::ostringstream out;
        ConsoleOperator op(in, out);
        c.act(op);
        EXPECT_EQ(out.str(), c.out);
    }
}

} // namespace

namespace {

struct WaitCase {
    const char* name;
    std::string input;
    bool offerUse;
    int arrivesAtLook;  // the look that finds the disk; 0: never
    DiskWaitEnd end;
    std::string left;
};

TEST(ConsoleOperatorWait, GoesOnWhenTheDiskIsThereAndReadsLinesMeanwhile)
{
    const WaitCase cases[] = {
        {"the disk at the first look", "next\n", false, 1, DiskWaitEnd::Arrived, "next\n"},
        {"each line looks again", "\nok\nnext\n", false, 3, DiskWaitEnd::Arrived, "next\n"},
        {"use, where offered", "USE\nnext\n", true, 0, DiskWaitEnd::UseThisDisk, "next\n"},
        {"use, where not offered, is a line", "use\n", false, 0, DiskWaitEnd::Cancelled, ""},
        {"use with more is a line", "use it\n\x1b\n", true, 0, DiskWaitEnd::Cancelled, ""},
        {"the escape line", "\x1b\r\nnext\n", true, 0, DiskWaitEnd::Cancelled, "next\n"},
        {"end of input", "", false, 0, DiskWaitEnd::Cancelled, ""},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        ConsoleOperator op(in, out);
        int looks = 0;
        const DiskWaitEnd end = op.WaitForDisk("Insert the disk of firm 2.", c.offerUse, [&] {
            ++looks;
            return looks == c.arrivesAtLook;
        });
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(out.str(), "Insert the disk of firm 2.\n");
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

// A pipe for standard input, read through the text mode's own buffer.
class PipeInput {
public:
    PipeInput()
    {
        if (::pipe(ends_) != 0)
            ADD_FAILURE() << "no pipe";
    }
    ~PipeInput()
    {
        ::close(ends_[0]);
        closeWriting();
    }
    void write(const std::string& text)
    {
        ASSERT_EQ(::write(ends_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void closeWriting()
    {
        if (ends_[1] >= 0)
            ::close(ends_[1]);
        ends_[1] = -1;
    }
    int readEnd() const { return ends_[0]; }

private:
    int ends_[2] = {-1, -1};
};

TEST(ConsoleOperatorWait, LooksTwiceASecondWhileNoLineComes)
{
    PipeInput pipe;
    DescriptorInput buffer(pipe.readEnd());
    std::istream in(&buffer);
    std::ostringstream out;
    ConsoleOperator op(in, out, false, pipe.readEnd());
    int looks = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(op.WaitForDisk("Insert a disk.", false, [&] { return ++looks == 4; }), DiskWaitEnd::Arrived);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Three looks found nothing, each followed by at most half a second of
    // waiting for a line.
    EXPECT_LE(elapsed, std::chrono::milliseconds(1500));
    EXPECT_EQ(out.str(), "Insert a disk.\n");
}

TEST(ConsoleOperatorWait, SeesALineAlreadyReadIntoTheBuffer)
{
    PipeInput pipe;
    DescriptorInput buffer(pipe.readEnd());
    std::istream in(&buffer);
    std::ostringstream out;
    ConsoleOperator op(in, out, false, pipe.readEnd());
    // Both lines reach the buffer with the first read; the pipe is then empty.
    pipe.write("\nuse\n");
    op.ShowNotice("I am initializing students firm 2 now");
    EXPECT_EQ(op.WaitForDisk("Insert the disk of firm 2.", true, [] { return false; }), DiskWaitEnd::UseThisDisk);
    pipe.closeWriting();
    EXPECT_EQ(op.WaitForDisk("Insert the disk of firm 2.", true, [] { return false; }), DiskWaitEnd::Cancelled);
}

TEST(ConsoleOperatorConfirm, OnlyTheYesWordIsYes)
{
    struct Case {
        const char* name;
        std::string input;
        bool yes;
        std::string left;
    };
    const Case cases[] = {
        {"the yes word", "Replace\nnext\n", true, "next\n"},
        {"in any case", "rEPLACE\r\n", true, ""},
        {"an empty line is the default", "\nnext\n", false, "next\n"},
        {"the no word", "Keep it\n", false, ""},
        {"yes with blanks is no", " Replace\n", false, ""},
        {"a part of the word is no", "Rep\n", false, ""},
        {"y is no", "y\n", false, ""},
        {"the escape line", "\x1b\nnext\n", false, "next\n"},
        {"end of input", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        ConsoleOperator op(in, out);
        EXPECT_EQ(op.Confirm("resultfile2 on FIRM2 holds other results. Replace it?", "Replace", "Keep it"), c.yes);
        EXPECT_EQ(out.str(), "resultfile2 on FIRM2 holds other results. Replace it?\nReplace/Keep it [Keep it]\n");
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

struct ChoiceCase {
    const char* name;
    std::string input;
    std::optional<std::size_t> choice;
    std::string out;  // after the options
    std::string left;
};

TEST(ConsoleOperatorChoose, ListsTheDisksAndReadsANumber)
{
    const std::string ask = "choice [1]\n";
    const std::string hint = "Type a number from 1 to 3.\n";
    const ChoiceCase cases[] = {
        {"a number", "2\nnext\n", 1, ask, "next\n"},
        {"an empty line is the first", "\n", 0, ask, ""},
        {"blanks around", " 3 \n", 2, ask, ""},
        {"escape", "\x1b\nnext\n", std::nullopt, ask, "next\n"},
        {"end of input", "", std::nullopt, ask, ""},
        {"asked again", "0\n4\nfirst\n-1\n1\n", 0, ask + hint + ask + hint + ask + hint + ask + hint + ask, ""},
    };
    const std::vector<DiskOption> options{
        {"FIRM 1", "/media/ann/FIRM 1"}, {"sdc1", "/media/ann/sdc1"}, {"", "/run/media/ann/x"}};
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        ConsoleOperator op(in, out);
        EXPECT_EQ(op.ChooseDisk("Which disk is drive a:?", options), c.choice);
        EXPECT_EQ(out.str(), "Which disk is drive a:?\n1 FIRM 1 (/media/ann/FIRM 1)\n2 sdc1 (/media/ann/sdc1)\n"
                             "3  (/run/media/ann/x)\n" +
                                 c.out);
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

} // namespace
