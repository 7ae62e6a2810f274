// The readers of the instructor's record's own files, which are outside input
// however the program wrote them: the first byte chooses command.txt,
// market.txt, seeds.txt or figures.csv, the rest is the file. Each must read
// anything without a fault, and what it reads must be what it writes again:
// written and read once more, it stays as it is.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_run.h"
#include "record/markets/league_table.h"
#include "record/store/record_files.h"

namespace {

void Description(const std::string& text)
{
    const CommandDescription once = ParseDescription(DescriptionText(ParseDescription(text)));
    if (ParseDescription(DescriptionText(once)) != once)
        FuzzInvariantBroken("command.txt does not read back as it was written");
}

void Market(const std::string& text)
{
    const MarketFile once = ParseMarketFile(MarketFileText(ParseMarketFile(text)));
    if (ParseMarketFile(MarketFileText(once)) != once)
        FuzzInvariantBroken("market.txt does not read back as it was written");
}

void Seeds(const std::string& text)
{
    const std::vector<std::uint64_t> seeds = ParseSeeds(text);
    if (ParseSeeds(SeedsText(seeds)) != seeds)
        FuzzInvariantBroken("seeds.txt does not read back as it was written");
}

void Figures(const std::string& text)
{
    std::optional<LeagueTable> league = LeagueTableFromCsv(text);
    if (!league)
        return;
    // A column the program does not know keeps the title figures.csv gives
    // it, line ends included; the program escapes it before printing, as
    // this does for the line ends.
    for (LeagueColumn& column : league->columns) {
        for (std::size_t end = column.title.find('\n'); end != std::string::npos; end = column.title.find('\n', end))
            column.title.replace(end, 1, "\\x0a");
    }
    for (bool grouped : {false, true}) {
        const std::string table = LeagueTableText(*league, grouped);
        // A table without a figure is the one line that says so.
        if (table == std::string(NoFiguresLine) + "\n")
            continue;
        std::size_t lines = 0;
        for (char c : table)
            lines += c == '\n' ? 1 : 0;
        if (lines != league->rows.size() + 1)
            FuzzInvariantBroken("the league table has a line per firm and one of titles");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text = FuzzText(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        Description(text);
        break;
    case 1:
        Market(text);
        break;
    case 2:
        Seeds(text);
        break;
    default:
        Figures(text);
        break;
    }
    return 0;
}
