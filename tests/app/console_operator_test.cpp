#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/console_operator.h"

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

} // namespace
