// The text of command.txt, market.txt and seeds.txt, written and read back:
// names kept on one line and cut on a character, older records still read,
// anything else in a hand-edited file passed over.
#include <gtest/gtest.h>

#include <string>

#include "game/outside_text.h"
#include "record/store/record_files.h"

namespace {

// CR and LF each become one blank, so CR LF leaves two. The limit is 255 bytes, not characters,
// and a cut that would fall inside a UTF-8 character moves back to where that character starts.
// The move is bounded: in a run of continuation bytes a cut at 5 goes back three bytes, to 2, and
// no further.
TEST(RecordFiles, NamesAreKeptOnOneLineAndCutOnACharacter)
{
    const std::string e = "\xc3\xa9"; // é, two bytes
    struct Case {
        const char* what;
        std::string name;
        std::string kept;
    };
    // 254 letters and the two bytes of é make 256, and a cut at 255 would split é, so it is
    // dropped whole. With 253 letters é ends exactly at 255 and stays, while the b after it goes.
    // A run of 0xe9 holds no continuation bytes, so that cut stays at the limit.
    const Case cases[] = {
        {"a plain name", "bay", "bay"},
        {"line ends become blanks", "bay\r\nnorth\nx", "bay  north x"},
        {"at the limit", std::string(255, 'a'), std::string(255, 'a')},
        {"one byte over", std::string(256, 'a'), std::string(255, 'a')},
        {"a cut inside a character moves back", std::string(254, 'a') + e, std::string(254, 'a')},
        {"a character that ends at the limit stays", std::string(253, 'a') + e + "b", std::string(253, 'a') + e},
        {"a Latin-1 name is cut at the limit", std::string(300, '\xe9'), std::string(255, '\xe9')},
        {"control characters are kept as bytes", "b\x1b]0;x\x07", "b\x1b]0;x\x07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeptName(c.name), c.kept);
    }
    // Continuation bytes alone back off no further than a character is long.
    EXPECT_EQ(CutOnCharacter(std::string(10, '\x80'), 5), std::string(2, '\x80'));
}

TEST(RecordFiles, ADescriptionReadsBackAsItWasWritten)
{
    CommandDescription description;
    description.kind = CommandKind::Round;
    // The line end must not reach the file: "next" would begin a line of its own and be lost to
    // the name. Hence the name reads back as "bay next", not as it was set.
    description.marketName = "bay\nnext";
    description.time = "2026-12-16T03:43:19Z";
    description.status = CommandStatus::Incomplete;
    description.failure = "I/O error 28.";
    description.files = {{1, "resultfile1", true, 4618}, {2, "resultfile2", false, 0}};

    const std::string text = DescriptionText(description);
    EXPECT_EQ(text, "command round\nmarket bay next\ntime 2026-12-16T03:43:19Z\nstatus incomplete\n"
                    "error I/O error 28.\nfile 1 resultfile1 complete 4618\nfile 2 resultfile2 incomplete 0\n");
    const CommandDescription read = ParseDescription(text);
    EXPECT_EQ(read.marketName, "bay next");
    EXPECT_EQ(read.status, CommandStatus::Incomplete);
    EXPECT_EQ(read.failure, "I/O error 28.");
    // The second file's size of 0 must come back as 0; a size that was not recorded is a different
    // value, std::nullopt.
    EXPECT_EQ(read.files, description.files);
}

// Running is what a description reads as unless it names an end that is known. A missing or
// unknown status therefore never passes for a finished command.
TEST(RecordFiles, DescriptionsOfEveryAgeAndShape)
{
    struct Case {
        const char* what;
        std::string text;
        CommandStatus status;
        std::vector<ListedFile> files;
    };
    // What is lost depends on which part is bad. Without a readable number or without a name the
    // whole file line is dropped, as with "file x" and "file 2"; with a bad size such as -5 the
    // file stays listed and just its size is left unset.
    const Case cases[] = {
        {"an older record, without sizes",
         "command initialize\nstatus complete\nfile 1 parameters complete\n",
         CommandStatus::Complete,
         {{1, "parameters", true, std::nullopt}}},
        {"a command still running",
         "command round\nstatus running\nfile 1 resultfile1 complete 12\n",
         CommandStatus::Running,
         {{1, "resultfile1", true, 12}}},
        {"no status at all reads as running", "command round\n", CommandStatus::Running, {}},
        {"CR LF line ends",
         "status complete\r\nfile 3 firmfile complete 7\r\n",
         CommandStatus::Complete,
         {{3, "firmfile", true, 7}}},
        {"lines that make no sense are passed over",
         "status complete\nfile x resultfile1 complete\nfile 2\nfile 2 resultfile2 complete -5\nnoise\n",
         CommandStatus::Complete,
         {{2, "resultfile2", true, std::nullopt}}},
        {"an unknown status is no end", "status finished\n", CommandStatus::Running, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandDescription description = ParseDescription(c.text);
        EXPECT_EQ(description.status, c.status);
        EXPECT_EQ(description.files, c.files);
    }
}

// The first two lines are known by their position, the name and then the time of creation; the
// third carries the word sequence. Missing parts read as an empty time and sequence 0, so 0 also
// stands for a sequence that could not be read.
TEST(RecordFiles, MarketFilesOfEveryAge)
{
    const MarketFile market{"bay", "2026-12-16T03:43:19.000000042Z", 7};
    EXPECT_EQ(MarketFileText(market), "bay\n2026-12-16T03:43:19.000000042Z\nsequence 7\n");

    struct Case {
        const char* what;
        std::string text;
        std::string name;
        std::string created;
        std::uint64_t sequence;
    };
    // The first case feeds the writer's own text to the reader, so the two are held to the same
    // form. The last shows that the limit of 255 bytes applies on reading too, for a file edited
    // by hand.
    const Case cases[] = {
        {"as written now", MarketFileText(market), "bay", "2026-12-16T03:43:19.000000042Z", 7},
        {"an older record: to the second, no sequence", "bay\n2026-12-16T03:43:19Z\n", "bay", "2026-12-16T03:43:19Z",
         0},
        {"a name alone", "bay", "bay", "", 0},
        {"a sequence that is no number", "bay\nt\nsequence x\n", "bay", "t", 0},
        {"a name longer than the record keeps", std::string(300, 'n') + "\nt\n", std::string(255, 'n'), "t", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MarketFile read = ParseMarketFile(c.text);
        EXPECT_EQ(read.name, c.name);
        EXPECT_EQ(read.created, c.created);
        EXPECT_EQ(read.sequence, c.sequence);
    }
}

// 18446744073709551615 is the largest value 64 bits hold. The next number up is dropped, not
// wrapped to 0 or held at the largest. A sign, a leading blank, a trailing letter or an empty line
// also drops that line alone, and the lines after it still count. CR before LF is accepted, and
// the last seed needs no line end.
TEST(RecordFiles, SeedsAreWholeNumbersOnLinesOfTheirOwn)
{
    EXPECT_EQ(SeedsText({1, 18446744073709551615u}), "1\n18446744073709551615\n");
    EXPECT_EQ(ParseSeeds("1\r\n18446744073709551615\n18446744073709551616\n-3\n 4\n5x\n\n6"),
              (std::vector<std::uint64_t>{1, 18446744073709551615u, 6}));
}

} // namespace
