/*
 * Runs ConsoleOperator over string streams and checks what a call returns, the exact text it
 * prints and which input it leaves unread. The unread rest matters because successive questions
 * share one input: a call that took a line too many would swallow the answer to the next. Waits
 * and disk choices get a callback that stands for a look at the drives, so a counter in it decides
 * at which look a disk turns up. Two wait tests use a real pipe instead, since a string stream
 * can't be open and silent at once. The expected texts are whole outputs, so a changed wording or
 * line end has to be changed here too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/text/console_operator.h"
#include "app/text/descriptor_input.h"

namespace {

// One row of the AskText table. The question's default is "market" in every row, so a result of
// "market" means the question was cancelled, not that the word was typed.
struct AskCase {
    const char* name;
    std::string input;
    std::string result;
    std::string left; // what the box leaves unread
};

// Joins the given number of copies of a text, which std::string's fill constructor can't do for a
// character of two bytes. Zero times gives an empty string.
std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// An empty line is an answer of its own, the empty string. The default comes back only for the
// escape line and for an end of input before any byte; a last line that merely lacks its LF still
// counts as typed.
TEST(ConsoleOperatorAskText, ReadsOneLineAsTypedAndTreatsEscapeAndEndAsCancel)
{
    // Only a line that is exactly one escape byte cancels, with or without a CR before the LF. The
    // limit counts bytes: of 300 the first 255 are kept and the other 45 are dropped with their
    // line, so "next" is still the following line. With two-byte characters 127 fit, 254 bytes, as
    // one more would make 256.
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
        // 200 two-byte characters: cut before the character that would pass
        // the 255th byte, never inside it.
        {"cut between characters", Repeated("\xc3\xa9", 200) + "\n", Repeated("\xc3\xa9", 127), ""},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        ConsoleOperator op(in, out);
        EXPECT_EQ(op.AskText("what market do you want to initialize?", "name", "market"), c.result);
        EXPECT_EQ(out.str(), "what market do you want to initialize?\nname [market]\n");
        // Stream buffer iterators take the rest byte for byte. Reading with >> would skip blanks
        // and line ends, and hide a box that took too much or too little.
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

// The text of the line doesn't matter, only that it ends. The "3" behind it has to stay, since it
// may be the next menu choice.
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

// Once the input has ended, later notices still print and return at once, so a command whose input
// ran out isn't held up by them.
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
        // The call under test, kept as a function because the rows use different methods with
        // different arguments.
        std::function<void(ConsoleOperator&)> act;
        std::string out;
    };
    // A control byte prints as a backslash, an x and two lower-case hex digits, so 0x1b becomes
    // the four characters \x1b. This covers 0x9b, which some terminals take for escape and bracket
    // in one byte, and the CR and LF of a default, which would otherwise break the prompt's line
    // in two.
    const Case cases[] = {
        {"a notice naming a market", [](ConsoleOperator& op) { op.ShowNotice("market bay\x1b]0;pwned\x07 is done"); },
         "market bay\\x1b]0;pwned\\x07 is done\n"},
        {"a question's caption, prompt and default",
         [](ConsoleOperator& op) { op.AskText("what \x1b[2J?", "name\x9b", "bay\r\n"); },
         "what \\x1b[2J?\nname\\x9b [bay\\x0d\\x0a]\n"},
        {"a wait naming the market of a firm file",
         [](ConsoleOperator& op) {
             // The look finds the disk at once, so this wait ends without reading a line and
             // prints only its own text.
             op.WaitForDisk("This disk holds firm 1 of market \x1b[2J.", false, "", [] { return true; });
         },
         "This disk holds firm 1 of market \\x1b[2J.\n"},
        {"a disk label and folder",
         [](ConsoleOperator& op) {
             op.ChooseDisk("Which disk is drive a:?", "", [] {
                 return std::vector<DiskOption>{{"FIRM\x1b", "/media/\x07x", "firm 1 of \x1b[2J"}};
             });
         },
         "Which disk is drive a:?\n1 FIRM\\x1b: firm 1 of \\x1b[2J (/media/\\x07x)\nchoice [1]\n"},
        {"a question naming a disk label",
         [](ConsoleOperator& op) {
             op.Confirm("resultfile2 on FIRM\x1b[2J holds other results. Replace it?", "Replace", "Keep\x07");
         },
         "resultfile2 on FIRM\\x1b[2J holds other results. Replace it?\nReplace/Keep\\x07 [Keep\\x07]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One empty line is enough for every row: it dismisses the notice, accepts a default or
        // picks the first disk.
        std::istringstream in("\n");
        std::ostringstream out;
        ConsoleOperator op(in, out);
        c.act(op);
        EXPECT_EQ(out.str(), c.out);
    }
}

TEST(ConsoleOperatorOutsideText, ALatin1NameIsPrintedAsTheTerminalTakesIt)
{
    // The byte as it is for single bytes; in UTF-8, the letter a window shows.
    struct Case {
        // How the terminal takes bytes above 0x7f. The names given to the operator are the same
        // Latin-1 bytes in both rows; only the printed form differs.
        TerminalCharset charset;
        std::string out;
    };
    // For UTF-8 a Latin-1 byte becomes two: 0xe9 prints as 0xc3 0xa9, and 0xc9 as 0xc3 0x89. The
    // disk's label and its description go through the same conversion as the notice.
    const Case cases[] = {
        {TerminalCharset::SingleBytes, "market caf\xe9 is done\nWhich disk?\n1 F\xc9: firm 1 of caf\xe9 (/m)\n"},
        {TerminalCharset::Utf8, "market caf\xc3\xa9 is done\nWhich disk?\n1 F\xc3\x89: firm 1 of caf\xc3\xa9 (/m)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.charset));
        // Two lines, one to dismiss the notice and one to answer the choice of disk.
        std::istringstream in("\n\n");
        std::ostringstream out;
        ConsoleOperator op(in, out, false, -1, c.charset);
        op.ShowNotice("market caf\xe9 is done");
        op.ChooseDisk("Which disk?", "", [] { return std::vector<DiskOption>{{"F\xc9", "/m", "firm 1 of caf\xe9"}}; });
        // Compares only the beginning, up to the list of disks; the prompt that follows isn't part
        // of this test.
        EXPECT_TRUE(out.str().starts_with(c.out)) << out.str();
    }
}

} // namespace

namespace {

// One row of the wait table. The disk comes at a numbered look rather than after a time, so the
// rows run without delay and give the same result on each run.
struct WaitCase {
    const char* name;
    std::string input;
    bool offerUse;
    // Looks are counted from 1, which is why 0 can stand for a disk that doesn't come; such a row
    // needs input that ends the wait.
    int arrivesAtLook; // the look that finds the disk; 0: never
    DiskWaitEnd end;
    std::string left;
    std::string said; // printed after the wait's line
};

TEST(ConsoleOperatorWait, GoesOnWhenTheDiskIsThereAndReadsLinesMeanwhile)
{
    // The hint names only the words that work in this wait, so there are two forms, with and
    // without "use".
    const std::string notUnderstood = "Not understood; still waiting. [Esc then Enter cancels]\n";
    const std::string notUnderstoodUse =
        "Not understood; still waiting. [use takes the disk that is in; Esc then Enter cancels]\n";
    // In "each line looks again" the first look finds nothing and the empty line is taken
    // silently; the second finds nothing and "ok" gets the message; the third finds the disk, and
    // "next" stays unread. The message is therefore expected once, not twice. Where "use" isn't
    // offered, it is reported like any other word and the end of input then cancels.
    const WaitCase cases[] = {
        {"the disk at the first look", "next\n", false, 1, DiskWaitEnd::Arrived, "next\n", ""},
        // A line that is not understood says so, and looks again all the same.
        {"each line looks again", "\nok\nnext\n", false, 3, DiskWaitEnd::Arrived, "next\n", notUnderstood},
        {"use, where offered", "USE\nnext\n", true, 0, DiskWaitEnd::UseThisDisk, "next\n", ""},
        {"use, where not offered, is a line", "use\n", false, 0, DiskWaitEnd::Cancelled, "", notUnderstood},
        {"use with more is a line", "use it\n\x1b\n", true, 0, DiskWaitEnd::Cancelled, "", notUnderstoodUse},
        {"the escape line", "\x1b\r\nnext\n", true, 0, DiskWaitEnd::Cancelled, "next\n", ""},
        {"end of input", "", false, 0, DiskWaitEnd::Cancelled, "", ""},
        {"blanks are not an empty line", " \n\x1b\n", false, 0, DiskWaitEnd::Cancelled, "", notUnderstood},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        ConsoleOperator op(in, out);
        int looks = 0;
        const DiskWaitEnd end = op.WaitForDisk("Insert the disk of firm 2.", c.offerUse, "", [&] {
            ++looks;
            // Compared after counting, so the answer is true at exactly one look. A wait that
            // looked more or less often than expected would take a different number of lines.
            return looks == c.arrivesAtLook;
        });
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(out.str(), "Insert the disk of firm 2.\n" + c.said);
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

// What a wait prints and how it ends: the hint at a terminal, and the stop
// question where the command has written files.
TEST(ConsoleOperatorWait, SaysHowToCancelAndAsksBeforeItStops)
{
    // The wait's own line comes again after each "keep waiting", so the expected outputs are put
    // together from this text and the question.
    const std::string wait = "Insert the disk of firm 2.\n";
    const std::string stopText = "Firm 1 has this round's results; firm 2 keeps the last round's.";
    const std::string question = stopText + "\nStop here and leave the disks as they are?\n"
                                            "stop or keep waiting [keep waiting]\n";
    struct Case {
        const char* name;
        bool atTerminal;
        bool offerUse;
        // What the disks hold if the command stops now. When it is empty, cancelling ends the wait
        // with no question.
        std::string stopText;
        std::string input;
        int arrivesAtLook; // 0: never
        DiskWaitEnd end;
        std::string out;
    };
    // Trace of "keep waiting, then the disk": the first look fails, the escape line brings the
    // question, the empty line takes its default, the wait's line is printed again and the second
    // look finds the disk. "use" counts only as an answer to the wait: typed at the stop question
    // it means keep waiting, and it has to be typed once more to take the disk.
    const Case cases[] = {
        {"a pipe gets the line alone", false, true, "", "\x1b\n", 0, DiskWaitEnd::Cancelled, wait},
        {"a terminal is told how to cancel", true, false, "", "\x1b\n", 0, DiskWaitEnd::Cancelled,
         "Insert the disk of firm 2. [Esc then Enter cancels]\n"},
        {"and where it applies that use takes the disk", true, true, "", "\x1b\n", 0, DiskWaitEnd::Cancelled,
         "Insert the disk of firm 2. [use takes the disk that is in; Esc then Enter cancels]\n"},
        {"nothing written: Cancel ends at once", false, false, "", "\x1b\nstop\n", 0, DiskWaitEnd::Cancelled, wait},
        {"stop", false, false, stopText, "\x1b\nstop\n", 0, DiskWaitEnd::Cancelled, wait + question},
        {"stop in any case, blanks around", false, false, stopText, "\x1b\n StOP \n", 0, DiskWaitEnd::Cancelled,
         wait + question},
        {"keep waiting, then the disk", false, false, stopText, "\x1b\n\n", 2, DiskWaitEnd::Arrived,
         wait + question + wait},
        {"any other line keeps waiting", false, false, stopText, "\x1b\nyes\n\x1b\nstop\n", 0, DiskWaitEnd::Cancelled,
         wait + question + wait + question},
        {"the end of input at the question stops", false, false, stopText, "\x1b\n", 0, DiskWaitEnd::Cancelled,
         wait + question},
        {"use at the question keeps waiting; then it takes the disk", false, true, stopText, "\x1b\nuse\nuse\n", 0,
         DiskWaitEnd::UseThisDisk, wait + question + wait},
        {"at a terminal the answer goes on the prompt's line", true, false, stopText, "\x1b\nstop\n", 0,
         DiskWaitEnd::Cancelled,
         "Insert the disk of firm 2. [Esc then Enter cancels]\n" + stopText +
             "\nStop here and leave the disks as they are?\nstop or keep waiting [keep waiting]: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        ConsoleOperator op(in, out, c.atTerminal);
        int looks = 0;
        const DiskWaitEnd end = op.WaitForDisk("Insert the disk of firm 2.", c.offerUse, c.stopText, [&] {
            ++looks;
            return looks == c.arrivesAtLook;
        });
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(out.str(), c.out);
    }
}

// At a terminal the prompt ends in a colon and a blank with no line end, because the operator's
// Enter ends the line on the screen. In a pipe nothing is echoed, so the prompt ends its own line.
TEST(ConsoleOperatorPrompt, AtATerminalTheAnswerIsTypedOnThePromptsLine)
{
    struct Case {
        const char* name;
        bool atTerminal;
        std::function<void(ConsoleOperator&)> act;
        std::string out;
    };
    // Captured by reference in the rows below, so it has to outlive the loop that calls them.
    const std::vector<DiskOption> options{{"FIRM 1", "/media/ann/FIRM 1", "firm 1 of bay"},
                                          {"sdc1", "/media/ann/sdc1", "no firm file"}};
    const Case cases[] = {
        {"a question at a terminal", true,
         [](ConsoleOperator& op) { op.AskText("how many firms are there in this market?", "number", "number"); },
         "how many firms are there in this market?\nnumber [number]: "},
        {"a question in a pipe", false,
         [](ConsoleOperator& op) { op.AskText("how many firms are there in this market?", "number", "number"); },
         "how many firms are there in this market?\nnumber [number]\n"},
        {"the choice at a terminal", true,
         [&](ConsoleOperator& op) { op.ChooseDisk("Which disk is drive a: for firm 2?", "", [&] { return options; }); },
         "Which disk is drive a: for firm 2?\n1 FIRM 1: firm 1 of bay (/media/ann/FIRM 1)\n"
         "2 sdc1: no firm file (/media/ann/sdc1)\nchoice [1]: "},
        {"a notice that can be cancelled, at a terminal", true,
         [](ConsoleOperator& op) { op.ShowNoticeWithCancel("I am writing the files of students firm 2 again now"); },
         "I am writing the files of students firm 2 again now [Enter; Esc then Enter cancels]"},
        {"a notice that can be cancelled, in a pipe", false,
         [](ConsoleOperator& op) { op.ShowNoticeWithCancel("I am writing the files of students firm 2 again now"); },
         "I am writing the files of students firm 2 again now\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in("\n");
        std::ostringstream out;
        ConsoleOperator op(in, out, c.atTerminal);
        c.act(op);
        EXPECT_EQ(out.str(), c.out);
    }
}

// A number means a place in the list on the screen. If the disks change while the question is
// open, the same number may mean another disk, so the list is printed anew and the choice starts
// over.
TEST(ConsoleOperatorChoose, ListsTheDisksAgainWhenTheyChange)
{
    const std::vector<DiskOption> before{{"FIRM 1", "/media/ann/FIRM 1", "firm 1 of bay"},
                                         {"sdc1", "/media/ann/sdc1", "no firm file"}};
    const std::vector<DiskOption> after{{"sdc1", "/media/ann/sdc1", "no firm file"},
                                        {"FIRM 3", "/media/ann/FIRM 3", "firm 3 of sea"}};
    struct Case {
        const char* name;
        bool atTerminal;
        std::string out;
    };
    const std::string listBefore = "Which disk is drive a: for firm 3?\n1 FIRM 1: firm 1 of bay (/media/ann/FIRM 1)\n"
                                   "2 sdc1: no firm file (/media/ann/sdc1)\n";
    const std::string listAfter = "Which disk is drive a: for firm 3?\n1 sdc1: no firm file (/media/ann/sdc1)\n"
                                  "2 FIRM 3: firm 3 of sea (/media/ann/FIRM 3)\n";
    const Case cases[] = {
        {"in a pipe", false, listBefore + "choice [1]\n" + listAfter + "choice [1]\n"},
        // The prompt's line is ended before the list comes again.
        {"at a terminal", true, listBefore + "choice [1]: \n" + listAfter + "choice [1]: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first line was typed for the old list: it is not taken, and the
        // second, for the new list, is.
        std::istringstream in("1\n2\n");
        std::ostringstream out;
        ConsoleOperator op(in, out, c.atTerminal);
        int looks = 0;
        // The first look gives the old list and later ones the new. The result counts from 0: 1 is
        // FIRM 3, the second disk of the new list. Had the line typed for the old list been taken,
        // the result would be 0.
        EXPECT_EQ(
            op.ChooseDisk("Which disk is drive a: for firm 3?", "", [&] { return ++looks == 1 ? before : after; }), 1u);
        EXPECT_EQ(out.str(), c.out);
    }
}

// A pipe for standard input, read through the text mode's own buffer.
class PipeInput {
public:
    // Uses ADD_FAILURE because the ASSERT macros return from the function on failure, which a
    // constructor doesn't allow.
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
    // Writes before anyone reads, in the same thread. That works for short texts, which fit in the
    // pipe's own buffer; a text larger than that buffer would block here for good.
    void write(const std::string& text)
    {
        ASSERT_EQ(::write(ends_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Gives the reader its end of input. The descriptor is set to -1 so that the destructor, which
    // calls this again, doesn't close a number the system may have given to another file since.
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

// The pipe stays open and empty, so a plain read would block and the disk would go unseen. The
// operator gets the descriptor as well as the stream, which lets it wait for a line for a limited
// time and then look again.
TEST(ConsoleOperatorWait, LooksTwiceASecondWhileNoLineComes)
{
    PipeInput pipe;
    DescriptorInput buffer(pipe.readEnd());
    std::istream in(&buffer);
    std::ostringstream out;
    ConsoleOperator op(in, out, false, pipe.readEnd());
    int looks = 0;
    // A steady clock, so that a change of the system's time during the test can't alter the
    // measured span.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(op.WaitForDisk("Insert a disk.", false, "", [&] { return ++looks == 4; }), DiskWaitEnd::Arrived);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Three looks found nothing, each followed by at most half a second of
    // waiting for a line.
    EXPECT_LE(elapsed, std::chrono::milliseconds(1500));
    EXPECT_EQ(out.str(), "Insert a disk.\n");
}

// Waiting on the descriptor alone isn't enough: bytes already taken into the stream's buffer no
// longer show there. The wait has to ask the buffer first, or a line typed ahead would lie
// unnoticed until more input came.
TEST(ConsoleOperatorWait, SeesALineAlreadyReadIntoTheBuffer)
{
    PipeInput pipe;
    DescriptorInput buffer(pipe.readEnd());
    std::istream in(&buffer);
    std::ostringstream out;
    ConsoleOperator op(in, out, false, pipe.readEnd());
    // Both lines reach the buffer with the first read; the pipe is then empty.
    pipe.write("\nuse\n");
    // Takes the empty line. The read behind it also brings "use" into the buffer, which sets up
    // the case for the wait.
    op.ShowNotice("I am initializing students firm 2 now");
    EXPECT_EQ(op.WaitForDisk("Insert the disk of firm 2.", true, "", [] { return false; }), DiskWaitEnd::UseThisDisk);
    // With the writing end closed the pipe reports its end, so the second wait is cancelled; its
    // look never finds a disk that could end it otherwise.
    pipe.closeWriting();
    EXPECT_EQ(op.WaitForDisk("Insert the disk of firm 2.", true, "", [] { return false; }), DiskWaitEnd::Cancelled);
}

// Yes lets the command replace something, so the whole line has to be the yes word, though in any
// case. Everything else, including escape and the end of input, is no.
TEST(ConsoleOperatorConfirm, OnlyTheYesWordIsYes)
{
    struct Case {
        const char* name;
        std::string input;
        bool yes;
        std::string left;
    };
    // Blanks aren't trimmed here, unlike in the answer to the stop question, where " StOP " counts
    // as stop.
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
    // Counts from 0 while the operator types from 1, so "2" gives 1. No value means cancelled.
    std::optional<std::size_t> choice;
    std::string out; // after the options
    std::string left;
    bool written = false; // the command has written files: Cancel asks first
};

TEST(ConsoleOperatorChoose, ListsTheDisksAndReadsANumber)
{
    // The third disk has no label, so nothing stands between its number and the colon; its folder
    // still tells it apart.
    const std::string list = "1 FIRM 1: firm 1 of bay (/media/ann/FIRM 1)\n2 sdc1: no firm file (/media/ann/sdc1)\n"
                             "3 : no firm file (/run/media/ann/x)\n";
    const std::string ask = "choice [1]\n";
    const std::string hint = "Type a number from 1 to 3.\n";
    const std::string stop = "Firm 1 has this round's results; firms 2 and 3 keep the last round's.\n"
                             "Stop here and leave the disks as they are?\nstop or keep waiting [keep waiting]\n";
    // "asked again" gives five lines: 0, 4, "first" and -1 are each refused with the hint, and 1
    // is taken as index 0, which makes four hints and five prompts. After "keep waiting" the
    // question and the list are printed again before the prompt. With files written, even the end
    // of input prints the stop question, and then stops.
    const ChoiceCase cases[] = {
        {"a number", "2\nnext\n", 1, ask, "next\n"},
        {"an empty line is the first", "\n", 0, ask, ""},
        {"blanks around", " 3 \n", 2, ask, ""},
        {"escape", "\x1b\nnext\n", std::nullopt, ask, "next\n"},
        {"end of input", "", std::nullopt, ask, ""},
        {"asked again", "0\n4\nfirst\n-1\n1\n", 0, ask + hint + ask + hint + ask + hint + ask + hint + ask, ""},
        // After files were written, Cancel asks as a wait does.
        {"escape, then keep waiting", "\x1b\n\n2\n", 1, ask + stop + "Which disk is drive a:?\n" + list + ask, "",
         true},
        {"escape, then stop", "\x1b\nstop\nnext\n", std::nullopt, ask + stop, "next\n", true},
        {"end of input stops", "", std::nullopt, ask + stop, "", true},
    };
    const std::vector<DiskOption> options{{"FIRM 1", "/media/ann/FIRM 1", "firm 1 of bay"},
                                          {"sdc1", "/media/ann/sdc1", "no firm file"},
                                          {"", "/run/media/ann/x", "no firm file"}};
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        ConsoleOperator op(in, out);
        const std::string stopText =
            c.written ? "Firm 1 has this round's results; firms 2 and 3 keep the last round's." : "";
        EXPECT_EQ(op.ChooseDisk("Which disk is drive a:?", stopText, [&] { return options; }), c.choice);
        EXPECT_EQ(out.str(), "Which disk is drive a:?\n" + list + c.out);
        std::string left(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(left, c.left);
    }
}

// A due disk present from the start is only offered as the default; one that comes in while the
// question is open is taken without an answer.
TEST(ConsoleOperatorChoose, OffersTheDueFirmsDiskAndTakesItWhenItComes)
{
    const DiskOption firm1{"FIRM1", "/m/FIRM1", "firm 1 of bay"};
    // The last field marks the disk as the due one. The default follows this mark, not the order
    // of the list or the words of the description.
    const DiskOption other{"OLD", "/m/OLD", "firm 2 of sea", true};
    const DiskOption due{"FIRM2", "/m/FIRM2", "firm 2 of bay", true};
    {
        SCOPED_TRACE("the due firm's disk is the default");
        std::istringstream in("\n");
        std::ostringstream out;
        ConsoleOperator op(in, out);
        EXPECT_EQ(op.ChooseDisk("Which disk is drive a: for firm 2?", "",
                                [&] {
                                    return std::vector{firm1, other};
                                }),
                  1u);
        EXPECT_EQ(out.str(), "Which disk is drive a: for firm 2?\n1 FIRM1: firm 1 of bay (/m/FIRM1)\n"
                             "2 OLD: firm 2 of sea (/m/OLD)\nchoice [2]\n");
    }
    {
        SCOPED_TRACE("the due firm's disk comes in while the question is open");
        std::istringstream in("");
        std::ostringstream out;
        ConsoleOperator op(in, out);
        int looks = 0;
        // The due disk appears at the second look. The input is empty, so a read before that look
        // would have cancelled the choice; index 1 shows that the look came first.
        const auto disks = [&] { return ++looks == 1 ? std::vector{firm1} : std::vector{firm1, due}; };
        EXPECT_EQ(op.ChooseDisk("Which disk is drive a: for firm 2?", "", disks), 1u);
        EXPECT_EQ(out.str(), "Which disk is drive a: for firm 2?\n1 FIRM1: firm 1 of bay (/m/FIRM1)\nchoice [1]\n"
                             "Taken: 2 FIRM2: firm 2 of bay (/m/FIRM2)\n");
    }
}

// The text mode has no choice of market: it prints nothing, returns no value even for a single
// market, and leaves the waiting line for the next reader.
TEST(ConsoleOperatorChooseMarket, AsksNothingAndChoosesNone)
{
    std::istringstream in("1\n");
    std::ostringstream out;
    ConsoleOperator op(in, out);
    EXPECT_EQ(op.ChooseMarket("Which one?", {"market, started 16 Dec 2026 09:40, 2 rounds played"}), std::nullopt);
    EXPECT_EQ(out.str(), "");
    std::string left(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(left, "1\n");
}

} // namespace
