// The one boundary between the game's bytes and QString: an argument goes
// through the parser's QString and back as its very bytes; a path takes the
// system's file-name encoding; what is typed is kept in UTF-8.
#include <gtest/gtest.h>

#include <string>

#include <QCommandLineParser>

#include "app/game_text.h"

namespace {

using namespace std::string_literals;

TEST(GameText, AnArgumentComesBackAsItsBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        qsizetype characters;
    };
    const Case cases[] = {
        {"ASCII", "--disk=A", 8},
        {"UTF-8 of two, three and four bytes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\xa8", 9},
        // U+10080: the second half of its surrogate pair is in the escapes' range.
        {"a four-byte letter whose pair ends in DC80", "\xf0\x90\x82\x80", 2},
        {"a Latin-1 byte", "caf\xe9", 4},
        {"a stray continuation byte and a cut sequence", "\x80x\xe2\x82", 4},
        {"an overlong slash and a surrogate", "\xc0\xaf\xed\xa0\x80", 5},
        {"NUL", "a\0b"s, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = ArgumentText(c.bytes);
        EXPECT_EQ(text.size(), c.characters);
        EXPECT_EQ(ArgumentBytes(text), c.bytes);
    }
}

TEST(GameText, ThePartsAParserCutsComeBackAsTheirBytes)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("market"), QString(), QStringLiteral("NAME")});
    ASSERT_TRUE(parser.parse(
        {QStringLiteral("hotelsim"), ArgumentText("--market=caf\xe9\xf0\x90\x82\x80"), ArgumentText("stray\xff")}));
    EXPECT_EQ(ArgumentBytes(parser.value(QStringLiteral("market"))), "caf\xe9\xf0\x90\x82\x80");
    EXPECT_EQ(ArgumentBytes(parser.positionalArguments().constFirst()), "stray\xff");
}

TEST(GameText, WhatIsTypedIsKeptInUtf8AndAPathInTheSystemsEncoding)
{
    EXPECT_EQ(GameBytes(QStringLiteral("Caf\u00e9 \u20ac")), "Caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(PathBytes(PathText("/srv/caf\xc3\xa9")), "/srv/caf\xc3\xa9");
    // What a window shows of a Latin-1 name: its letter.
    EXPECT_EQ(ShownText("caf\xe9"), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(FormedText("Market caf\xc3\xa9"), QStringLiteral("Market caf\u00e9"));
}

} // namespace
