#include <gtest/gtest.h>

#include "app/application_title.h"

namespace {

struct TitleCase {
    const char* executablePath;
    const char* title;
};

TEST(ApplicationTitle, FollowsTheNameOfTheExecutable)
{
    const TitleCase cases[] = {
        {"GAME.EXE", "Game"},
        {"hotelsim", "hotelsim"},
        {"/work/main/build/hotelsim", "hotelsim"},
        {"./HotelSim", "Hotelsim"},
        {"C:/GAMES/MY.GAME.V2.EXE", "My"},
        {"/opt/v1.2/hotelsim", "hotelsim"}, // a dot in a directory is not the name's
        {"hOTEL", "hotel"},                 // the first letter keeps its case
        {"8BALL.EXE", "8ball"},
        {"\xc3\x89"
         "COLE.EXE",
         "\xc3\x89"
         "cole"}, // letters beyond ASCII are letters too
        {".hidden", ""},
        {"dir/", ""},
        {"", ""},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.executablePath);
        EXPECT_EQ(ApplicationTitle(QString::fromUtf8(c.executablePath)).toStdString(), c.title);
    }
}

} // namespace
