/*
 * Picks captioned whole numbers out of the text of a result file. The reader goes line by line and
 * carries two pieces of state: the section it is in and the separators met so far in the balance.
 * Lines starting with an asterisk can change the section; amount lines become figures, in file
 * order, only in the income statement and the balance.
 */
#include "record/result_figures.h"

#include <optional>
#include <string_view>

namespace {

// Studies is there so that its title ends the section before it; amounts below it are dropped, as
// they are under None.
enum class Section { None, IncomeStatement, Balance, Studies };

constexpr std::string_view Separator = "**************************************************";

std::string_view TrimTrailingBlanks(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The caption and the whole number that ends the line, if it ends in one.
std::optional<NamedFigure> SplitAmountLine(std::string_view line)
{
    std::size_t start = line.size();
    while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9')
        --start;
    // Any 18 digits fit in 64 signed bits, so the sum below cannot overflow; longer numbers are
    // refused.
    if (start == line.size() || line.size() - start > 18)
        return std::nullopt;
    // A minus counts only directly before the digits: "Profit -1250" gives the caption "Profit"
    // and -1250, while "Profit - 1250" gives "Profit -" and 1250.
    const bool negative = start > 0 && line[start - 1] == '-';
    std::int64_t value = 0;
    for (std::size_t i = start; i < line.size(); ++i)
        value = value * 10 + (line[i] - '0');
    const std::string_view caption = TrimTrailingBlanks(line.substr(0, negative ? start - 1 : start));
    if (caption.empty())
        return std::nullopt;
    return NamedFigure{std::string(caption), negative ? -value : value};
}

// A title with none of these words leaves the section as it was, so a decorative line does not end
// it.
Section SectionOf(std::string_view titleLine, Section current)
{
    if (titleLine.find("INCOME STATEMENT") != std::string_view::npos)
        return Section::IncomeStatement;
    if (titleLine.find("BALANCE") != std::string_view::npos)
        return Section::Balance;
    if (titleLine.find("market research studies") != std::string_view::npos)
        return Section::Studies;
    return current;
}

} // namespace

std::vector<NamedFigure> ReadResultFigures(const std::string& bytes)
{
    std::vector<NamedFigure> figures;
    Section section = Section::None;
    int balanceSeparators = 0;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // A last line without its line end was cut short by a failure.
        if (end == std::string_view::npos)
            break;
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        // This must come before the test for an asterisk, which a separator would pass too, and
        // then it would never be counted.
        if (line == Separator) {
            if (section == Section::Balance)
                ++balanceSeparators;
            continue;
        }
        if (line.starts_with("*")) {
            const Section next = SectionOf(line, section);
            // Only a real change of section restarts the count; a repeated balance title keeps it.
            if (next != section)
                balanceSeparators = 0;
            section = next;
            continue;
        }
        std::optional<NamedFigure> figure = SplitAmountLine(line);
        if (!figure)
            continue;
        if (section == Section::IncomeStatement) {
            figures.push_back(std::move(*figure));
            continue;
        }
        if (section == Section::Balance) {
            // The title's closing separator opens the assets, the next one
            // the liabilities.
            figure->name = (balanceSeparators <= 1 ? "assets " : "liabilities ") + figure->name;
            figures.push_back(std::move(*figure));
        }
    }
    return figures;
}
