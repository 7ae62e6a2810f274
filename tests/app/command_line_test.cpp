// The command line read into its plain value: each mode with what it needs,
// and each usage error with its exact text and status, before the program
// touches a disk or a window.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "tests/support/fake_volumes.h"

namespace {

// What the command line gave, as one line: the mode and its values, or the
// printed error.
std::string Read(std::vector<std::string> arguments)
{
    // The program's path must come first, as in a real argv. The expected errors begin with its
    // last part, "hotelsim".
    arguments.insert(arguments.begin(), "/usr/bin/hotelsim");
    // The pointers lead into the strings' own storage, so arguments must not grow or change from
    // here until the command line has been read. That is why the path is inserted before this
    // loop.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    FakeVolumes volumes;
    // Gives the error number that a check of each folder reports, so no case depends on the real
    // disk. A folder not listed, such as /srv/class, passes as usable.
    volumes.folderProblems = {{"/srv/gone", ENOENT},
                              {"/srv/notes.txt", ENOTDIR},
                              {"/srv/locked", EACCES},
                              {"/srv/stale", ESTALE},
                              {"/srv/\x1b[2J", ENOENT}};
    // The folder given here is the instructor's record. The replay cases need it, because a --disk
    // inside it must be refused.
    const std::variant<CommandLine, CommandLineExit> read =
        ReadCommandLine(static_cast<int>(argv.size()), argv.data(), volumes, "/home/t/.local/share/hotelsim",
                        TerminalCharset::SingleBytes);
    // An early exit is shown as its error text with the status appended, so one string comparison
    // covers both. Its standard output is not part of the string, so these tests would not notice
    // a change there.
    if (const CommandLineExit* exit = std::get_if<CommandLineExit>(&read))
        return exit->err + "(status " + std::to_string(exit->status) + ")";
    const CommandLine& line = std::get<CommandLine>(read);
    // The mode's number is used as the index, so the names must stand in the order of the
    // enumeration. A mode added there needs its name here at the same place, or the index shows a
    // wrong name or runs past the end.
    const char* const modes[] = {"commands", "results", "reissue", "replay", "finish"};
    std::string shown = modes[static_cast<int>(line.mode)];
    // From here on a value is added only when it is set, so one set by mistake makes the string
    // differ. The order is fixed here and not taken from the arguments: --pdf a.pdf --csv a.csv
    // reads as "csv=a.csv pdf=a.pdf".
    if (line.console)
        shown += " console";
    if (line.disk)
        shown += " disk=" + *line.disk;
    if (line.media)
        shown += " media=" + *line.media;
    if (line.market)
        shown += " market=" + *line.market;
    // The round is tested for presence and not for its value, because round 0 is a valid choice
    // and must show as "round=0".
    if (line.round)
        shown += " round=" + std::to_string(*line.round);
    // Here 0 means that no firm was given. It cannot hide a real choice, since firm numbers start
    // at 1.
    if (line.firm != 0)
        shown += " firm=" + std::to_string(line.firm);
    if (!line.replayFolder.empty())
        shown += " replay=" + line.replayFolder;
    // The folder name is shown only together with the folders. Without --folder-name it is the
    // preset "firm{N}", which the expected strings therefore include.
    if (line.folders)
        shown += " folders=" + *line.folders + " folder-name=" + line.folderName;
    if (line.csv)
        shown += " csv=" + *line.csv;
    if (line.pdf)
        shown += " pdf=" + *line.pdf;
    // Shows the name the figure has in file names, which can differ from the word typed: "profit"
    // becomes "profit-loss" and "revenue" becomes "total-revenue".
    if (line.chart)
        shown += " chart=" + FigureFileName(*line.chart);
    if (line.show)
        shown += " show";
    return shown;
}

TEST(CommandLine, EachModeWithWhatItNeeds)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string read;
    };
    // Some rules stand only in the cases: one dash works like two, a value may follow a space or
    // an equals sign, and the last of a repeated option wins, so -market a --market b gives b.
    // Bytes such as 0xE9 must come through unchanged, since a folder or market may be named in
    // another encoding than UTF-8.
    const Case cases[] = {
        {{}, "commands"},
        {{"--console", "--disk", "A"}, "commands console disk=A"},
        {{"--media", "/media/t"}, "commands media=/media/t"},
        {{"--results", "--market", "caf\xe9", "--round", "0"}, "results market=caf\xe9 round=0"},
        {{"--reissue", "10", "--market=bay"}, "reissue market=bay firm=10"},
        {{"-reissue", "2", "-market", "a", "--market", "b"}, "reissue market=b firm=2"},
        {{"--finish", "--market", "bay"}, "finish market=bay"},
        // The market the rounds play where markets share its name.
        {{"--console", "--market", "20261216-094000-market"}, "commands console market=20261216-094000-market"},
        {{"--replay", "/r/01-round", "--disk", "/tmp/x"}, "replay disk=/tmp/x replay=/r/01-round"},
        {{"--console", "--folders", "/srv/class"}, "commands console folders=/srv/class folder-name=firm{N}"},
        {{"--folders=/srv/class", "--folder-name", "Team {N}"}, "commands folders=/srv/class folder-name=Team {N}"},
        {{"-folders", "/srv/caf\xe9", "-folder-name=gr\xfcppe{N}"},
         "commands folders=/srv/caf\xe9 folder-name=gr\xfcppe{N}"},
        {{"--reissue", "3", "--folders", "/srv/class"}, "reissue firm=3 folders=/srv/class folder-name=firm{N}"},
        {{"--finish", "--folders", "/srv/class", "--folder-name", "group{N}"},
         "finish folders=/srv/class folder-name=group{N}"},
        {{"--results", "--csv", "out.csv"}, "results csv=out.csv"},
        {{"--results", "--csv=r\xe9sultats", "--round", "2", "--market", "bay"},
         "results market=bay round=2 csv=r\xe9sultats"},
        {{"--results", "--pdf", "a.pdf", "--csv", "a.csv"}, "results csv=a.csv pdf=a.pdf"},
        {{"--results", "--console", "-csv", "a", "--csv", "b"}, "results console csv=b"},
        {{"--results", "--show", "--market", "bay", "--round", "0"}, "results market=bay round=0 show"},
        // The figure of the PDF's charts, each by its word.
        {{"--results", "--pdf", "a.pdf", "--chart", "profit"}, "results pdf=a.pdf chart=profit-loss"},
        {{"--results", "--chart=revenue", "--pdf", "-"}, "results pdf=- chart=total-revenue"},
        {{"--results", "--pdf", "a.pdf", "--csv", "a.csv", "--chart", "guests"},
         "results csv=a.csv pdf=a.pdf chart=guests"},
        {{"--results", "--pdf", "a.pdf", "-chart", "share", "--round", "1"}, "results round=1 pdf=a.pdf chart=share"},
    };
    for (const Case& c : cases) {
        // The expected string names the case in a failure, so it should differ from one case to
        // the next.
        SCOPED_TRACE(c.read);
        EXPECT_EQ(Read(c.arguments), c.read);
    }
}

TEST(CommandLine, WhatCannotBeObeyedIsSaid)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Where several things are wrong, one error is reported, and the cases fix which. Firm 0 is
    // named before the round "x", a missing folder before a pattern without {N}, and for "../{N}"
    // the slash before the two dots. Firm 10 is accepted above, so 0 and 11 test both sides of the
    // range. The four listed error numbers each have their own wording, with ESTALE giving the
    // general "cannot be read". The chart words are matched exactly, so "Guests" is refused.
    const Case cases[] = {
        {{"--bogus"}, "hotelsim: Unknown option 'bogus'.\nTry 'hotelsim --help'.\n(status 2)"},
        {{"stray"}, "hotelsim: unexpected argument 'stray'\n(status 2)"},
        {{"--disk", "A", "--media", "B"}, "hotelsim: --disk and --media exclude each other\n(status 2)"},
        {{"--disk", ""}, "hotelsim: --disk needs a directory\n(status 2)"},
        {{"--results", "--finish"},
         "hotelsim: --results, --reissue, --replay and --finish go one at a time\n(status 2)"},
        {{"--round", "1", "--finish"},
         "hotelsim: --market does not go with --replay, and --round goes with --reissue or --results\n(status 2)"},
        {{"--market", "bay", "--replay", "/r/01-round", "--disk", "A"},
         "hotelsim: --market does not go with --replay, and --round goes with --reissue or --results\n(status 2)"},
        {{"--reissue", "11"}, "hotelsim: --reissue needs a firm number from 1 to 10\n(status 2)"},
        {{"--reissue", "0", "--round", "x"}, "hotelsim: --reissue needs a firm number from 1 to 10\n(status 2)"},
        {{"--results", "--round", "-1"}, "hotelsim: --round needs a whole number from 0 up\n(status 2)"},
        {{"--replay", "/r/01-round"}, "hotelsim: --replay needs --disk DIR\n(status 2)"},
        {{"--csv", "out.csv"}, "hotelsim: --csv and --pdf go with --results\n(status 2)"},
        {{"--finish", "--csv", "out.csv"}, "hotelsim: --csv and --pdf go with --results\n(status 2)"},
        {{"--console", "--pdf", "out.pdf"}, "hotelsim: --csv and --pdf go with --results\n(status 2)"},
        {{"--results", "--csv", ""}, "hotelsim: --csv needs a file name\n(status 2)"},
        {{"--results", "--pdf="}, "hotelsim: --pdf needs a file name\n(status 2)"},
        {{"--results", "--csv"}, "hotelsim: Missing value after '--csv'.\nTry 'hotelsim --help'.\n(status 2)"},
        {{"--results", "--chart", "guests"}, "hotelsim: --chart goes with --pdf\n(status 2)"},
        {{"--results", "--csv", "a.csv", "--chart", "guests"}, "hotelsim: --chart goes with --pdf\n(status 2)"},
        {{"--chart", "guests"}, "hotelsim: --chart goes with --pdf\n(status 2)"},
        {{"--results", "--pdf", "a.pdf", "--chart", "Guests"},
         "hotelsim: --chart needs profit, revenue, guests or share\n(status 2)"},
        {{"--results", "--pdf", "a.pdf", "--chart", "profit/loss"},
         "hotelsim: --chart needs profit, revenue, guests or share\n(status 2)"},
        {{"--results", "--pdf", "a.pdf", "--chart="},
         "hotelsim: --chart needs profit, revenue, guests or share\n(status 2)"},
        {{"--show"}, "hotelsim: --show goes with --results\n(status 2)"},
        {{"--finish", "--show"}, "hotelsim: --show goes with --results\n(status 2)"},
        {{"--results", "--show", "--pdf", "a.pdf"},
         "hotelsim: --show does not go with --csv, --pdf or --console\n(status 2)"},
        {{"--results", "--console", "--show"},
         "hotelsim: --show does not go with --csv, --pdf or --console\n(status 2)"},
        {{"--replay", "/r/01-round", "--disk", "/home/t/.local/share/hotelsim/m"},
         "hotelsim: --replay needs a --disk folder outside the instructor's record and the replayed folder\n"
         "(status 2)"},
        {{"--replay", "/r/01-round", "--disk", "/r/01-round/firm1"},
         "hotelsim: --replay needs a --disk folder outside the instructor's record and the replayed folder\n"
         "(status 2)"},
        {{"--folders", "/srv/class", "--disk", "A"},
         "hotelsim: --folders, --disk and --media exclude each other\n(status 2)"},
        {{"--media", "/media/t", "--folders", "/srv/class"},
         "hotelsim: --folders, --disk and --media exclude each other\n(status 2)"},
        {{"--folders", "/srv/class", "--disk", "A", "--media", "B"},
         "hotelsim: --folders, --disk and --media exclude each other\n(status 2)"},
        {{"--folder-name", "group{N}"}, "hotelsim: --folder-name goes with --folders\n(status 2)"},
        {{"--disk", "A", "--folder-name", "group{N}"}, "hotelsim: --folder-name goes with --folders\n(status 2)"},
        {{"--folders", ""}, "hotelsim: --folders needs a directory\n(status 2)"},
        {{"--folders"}, "hotelsim: Missing value after '--folders'.\nTry 'hotelsim --help'.\n(status 2)"},
        {{"--folders", "/srv/gone"}, "hotelsim: --folders: /srv/gone does not exist\n(status 2)"},
        {{"--folders", "/srv/notes.txt"}, "hotelsim: --folders: /srv/notes.txt is not a directory\n(status 2)"},
        {{"--folders", "/srv/locked"}, "hotelsim: --folders: /srv/locked cannot be passed through\n(status 2)"},
        {{"--folders", "/srv/stale"}, "hotelsim: --folders: /srv/stale cannot be read\n(status 2)"},
        {{"--folders", "/srv/\x1b[2J"}, "hotelsim: --folders: /srv/\\x1b[2J does not exist\n(status 2)"},
        {{"--folders", "/srv/gone", "--folder-name", "x"}, "hotelsim: --folders: /srv/gone does not exist\n(status 2)"},
        {{"--folders", "/srv/class", "--folder-name", ""},
         "hotelsim: --folder-name needs {N} for the firm's number\n(status 2)"},
        {{"--folders", "/srv/class", "--folder-name", "group"},
         "hotelsim: --folder-name needs {N} for the firm's number\n(status 2)"},
        {{"--folders", "/srv/class", "--folder-name", "../{N}"}, "hotelsim: --folder-name cannot hold a /\n(status 2)"},
        {{"--folders", "/srv/class", "--folder-name", "..{N}"}, "hotelsim: --folder-name cannot hold ..\n(status 2)"},
        {{"--folders", "/srv/class", "--folder-name", "\x1b[2J{N}"},
         "hotelsim: --folder-name cannot hold a control character\n(status 2)"},
        {{"--replay", "/r/01-round", "--folders", "/srv/class"}, "hotelsim: --replay needs --disk DIR\n(status 2)"},
    };
    for (const Case& c : cases) {
        // Several cases share one error text, so a failure under such a trace has to be matched to
        // its case by the arguments in the table.
        SCOPED_TRACE(c.error);
        // Comparing the whole text also proves that the line was refused: an accepted one would
        // read as a mode and its values instead.
        EXPECT_EQ(Read(c.arguments), c.error);
    }
}

} // namespace
