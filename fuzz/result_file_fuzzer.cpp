// A result file as the printed results read it back from the record: any
// bytes, read by ReadResultStatement into its sections. It must read
// anything without a fault, keep every study's rows to the firms a market
// can have, and count no more lines out of place than the bytes hold; the
// figures the record keeps of a file are the same sections' amounts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_run.h"
#include "game/state.h"
#include "record/markets/result_figures.h"
#include "record/markets/result_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = FuzzText(data, size);
    const ResultStatement statement = ReadResultStatement(bytes);
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    if (static_cast<std::size_t>(statement.unreadLines) > lines)
        FuzzInvariantBroken("more lines out of place than the file has lines");
    for (const Study& study : statement.studies) {
        for (const StudyRow& row : study.rows) {
            if (row.firm < 1 || row.firm > MaxFirms)
                FuzzInvariantBroken("a study's row for a firm no market can have");
        }
    }
    std::size_t amounts = statement.assets.size() + statement.liabilities.size();
    for (const StatementLine& line : statement.income)
        amounts += line.kind == StatementLine::Kind::Amount ? 1 : 0;
    if (ReadResultFigures(bytes).size() != amounts)
        FuzzInvariantBroken("the record's figures are not the statement's amounts");
    return 0;
}
