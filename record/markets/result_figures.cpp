/*
 * Flattens a parsed result statement into one list, where a prefix keeps an asset and a liability
 * of the same name apart.
 */
#include "record/markets/result_figures.h"

#include "record/markets/result_statement.h"

std::vector<NamedFigure> ReadResultFigures(const std::string& bytes)
{
    const ResultStatement statement = ReadResultStatement(bytes);
    std::vector<NamedFigure> figures;
    for (const StatementLine& line : statement.income) {
        // Headings and breaks carry an amount of 0 that is no figure of the file.
        if (line.kind == StatementLine::Kind::Amount)
            figures.push_back(NamedFigure{line.caption, line.amount});
    }
    for (const NamedFigure& entry : statement.assets)
        figures.push_back(NamedFigure{"assets " + entry.name, entry.value});
    for (const NamedFigure& entry : statement.liabilities)
        figures.push_back(NamedFigure{"liabilities " + entry.name, entry.value});
    return figures;
}
