#include "record/markets/result_statement.h"

#include <optional>
#include <string>
#include <utility>

#include "game/files/integer_text.h"
#include "game/files/value_forms.h"
#include "game/report_lines.h"
#include "game/state.h"
#include "round/studies.h"

namespace {

enum class Section { None, IncomeStatement, Balance, Studies };

// The caption line of a study with rows ends in this and the firm count,
// in the studies the game writes and in those it does not.
constexpr std::string_view RowsCaption = " FIRM 1 TO :";

std::string_view TrimTrailingBlanks(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The caption and the whole number that ends the line, if it ends in one.
// The number follows a blank, or a letter as in "profit/loss-171178"; so
// "debts 1,000" ends in no number.
std::optional<NamedFigure> SplitAmountLine(std::string_view line)
{
    std::size_t start = line.size();
    while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9')
        --start;
    if (start > 0 && line[start - 1] == '-')
        --start;
    if (start == 0 || (line[start - 1] != ' ' && !IsLetter(line[start - 1])))
        return std::nullopt;
    const std::optional<std::int64_t> value = ParseInt64(line.substr(start));
    const std::string_view caption = TrimTrailingBlanks(line.substr(0, start));
    if (!value || caption.empty())
        return std::nullopt;
    return NamedFigure{std::string(caption), *value};
}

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

// The number of the study whose title line this is; 0 for none of them.
int StudyNumberOf(std::string_view titleLine)
{
    for (int number = FirmField::StudyOrderedFirst; number <= FirmField::StudyOrderedLast; ++number) {
        if (TrimTrailingBlanks(StudyTitle(number)) == TrimTrailingBlanks(titleLine))
            return number;
    }
    return 0;
}

// "* INDUSTRY PROMOTION * " -> "INDUSTRY PROMOTION".
std::string TitleText(std::string_view line)
{
    while (!line.empty() && (line.front() == '*' || line.front() == ' '))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == '*' || line.back() == ' '))
        line.remove_suffix(1);
    return std::string(line);
}

// "3 0.15": a firm of the market and its figure.
std::optional<StudyRow> StudyRowOf(std::string_view line)
{
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::int32_t> firm = ParseInt32(line.substr(0, blank));
    const std::optional<FixedValue> figure = ParseFixed(line.substr(blank + 1));
    if (!firm || *firm < 1 || *firm > MaxFirms || !figure)
        return std::nullopt;
    return StudyRow{*firm, figure->value, figure->decimals};
}

class StatementReader {
public:
    explicit StatementReader(ResultStatement& statement) : statement_(statement) {}

    void read(std::string_view line)
    {
        if (line == SeparatorText) {
            separator();
            return;
        }
        if (line.starts_with("*")) {
            titleLine(line);
            return;
        }
        if (!contentLine(line))
            ++statement_.unreadLines;
    }

private:
    void separator()
    {
        if (section_ == Section::Balance)
            ++balanceSeparators_;
        // A line of asterisks parts the statement's groups; one break
        // stands for a run of them.
        std::vector<StatementLine>& income = statement_.income;
        if (section_ == Section::IncomeStatement && !income.empty() && income.back().kind != StatementLine::Kind::Break)
            income.push_back(StatementLine{StatementLine::Kind::Break, {}, 0});
        if (section_ == Section::Studies)
            rowsOpen_ = false;
    }

    void titleLine(std::string_view line)
    {
        const Section next = SectionOf(line, section_);
        if (next != section_) {
            enter(next);
            return;
        }
        if (section_ != Section::Studies) {
            ++statement_.unreadLines;
            return;
        }
        if (line.find(RowsCaption) != std::string_view::npos) {
            // The caption opens the rows of the study whose title came last.
            rowsOpen_ = current() && current()->number != DemandStudy && current()->rows.empty();
            if (!rowsOpen_)
                ++statement_.unreadLines;
            return;
        }
        statement_.studies.push_back(Study{StudyNumberOf(line), TitleText(line), {}, std::nullopt});
        rowsOpen_ = false;
    }

    void enter(Section section)
    {
        section_ = section;
        balanceSeparators_ = 0;
        rowsOpen_ = false;
        statement_.hasIncome = statement_.hasIncome || section == Section::IncomeStatement;
        statement_.hasBalance = statement_.hasBalance || section == Section::Balance;
        statement_.hasStudies = statement_.hasStudies || section == Section::Studies;
    }

    // Whether the line is of its section's form; it is taken in if so.
    bool contentLine(std::string_view line)
    {
        switch (section_) {
        case Section::None:
            return false;
        case Section::IncomeStatement:
            return incomeLine(line);
        case Section::Balance:
            return balanceLine(line);
        case Section::Studies:
            return studyLine(line);
        }
        return false;
    }

    bool incomeLine(std::string_view line)
    {
        std::vector<StatementLine>& income = statement_.income;
        if (std::optional<NamedFigure> figure = SplitAmountLine(line)) {
            income.push_back(StatementLine{StatementLine::Kind::Amount, std::move(figure->name), figure->value});
            return true;
        }
        const std::string_view heading = TrimTrailingBlanks(line);
        if (heading.empty())
            return false;
        income.push_back(StatementLine{StatementLine::Kind::Heading, std::string(heading), 0});
        return true;
    }

    bool balanceLine(std::string_view line)
    {
        std::optional<NamedFigure> figure = SplitAmountLine(line);
        if (!figure)
            return false;
        // The title's closing separator opens the assets, the next one the
        // liabilities.
        (balanceSeparators_ <= 1 ? statement_.assets : statement_.liabilities).push_back(std::move(*figure));
        return true;
    }

    bool studyLine(std::string_view line)
    {
        if (const std::string_view caption = StudyCaption(DemandStudy); line.starts_with(caption)) {
            const std::optional<double> demand = ParseReal(line.substr(caption.size()));
            Study* study = current();
            if (!demand || !study || study->number != DemandStudy || study->demand)
                return false;
            study->demand = demand;
            return true;
        }
        const std::optional<StudyRow> row = StudyRowOf(line);
        if (!row || !rowsOpen_)
            return false;
        current()->rows.push_back(*row);
        return true;
    }

    Study* current() { return statement_.studies.empty() ? nullptr : &statement_.studies.back(); }

    ResultStatement& statement_;
    Section section_ = Section::None;
    int balanceSeparators_ = 0;
    // A study's caption came and its rows may follow.
    bool rowsOpen_ = false;
};

} // namespace

ResultStatement ReadResultStatement(std::string_view bytes)
{
    ResultStatement statement;
    StatementReader reader(statement);
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            statement.cutShort = true;
            break;
        }
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        reader.read(line);
    }
    // The statement's closing separator makes no break before anything.
    if (!statement.income.empty() && statement.income.back().kind == StatementLine::Kind::Break)
        statement.income.pop_back();
    return statement;
}

double IndirectCostPercent(double shown, int firm, int own)
{
    return firm <= own ? shown * 100 : shown;
}
