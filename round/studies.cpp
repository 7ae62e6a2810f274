#include "round/studies.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "game/report_lines.h"
#include "game/state.h"

namespace {

// How a study's block is laid out. A short block lacks the opening separator
// of a full one; the demand block has one figure and no rows.
enum class StudyBlock { Full, Short, Demand };

// How the figure of one firm is written in a row.
enum class FigureForm { WholeNumber, TwoDecimals, None };

struct Study {
    int number; // also the number of the flag that orders it
    StudyBlock block;
    std::string_view title;
    std::string_view caption;
    int field; // the firm field each row shows; 0 for the demand study
    FigureForm form;
    std::int32_t price;
};

// The eleven studies in the order they are written. The titles and captions
// are the students' texts, trailing blanks included.
constexpr std::array<Study, 11> Studies{{
    {19, StudyBlock::Full, "* INDUSTRY PRICES MEDIUM PENSION INDIVIDUALS* ",
     "* INDUSTRY FARES FIRM 1 TO :", FirmField::PriceIndividuals, FigureForm::WholeNumber, 1000},
    {20, StudyBlock::Short, "* INDUSTRY PRICES MEDIUM PENSION GROUPS* ",
     "* INDUSTRY FARES FIRM 1 TO :", FirmField::PriceGroups, FigureForm::WholeNumber, 1000},
    {21, StudyBlock::Short, "* INDUSTRY PRICES DINER * ", "* INDUSTRY FARES FIRM 1 TO :", FirmField::PriceDiner,
     FigureForm::WholeNumber, 1000},
    {22, StudyBlock::Full, "* INDUSTRY ADVERTISING * ", "* INDUSTRY ADVERTISING FIRM 1 TO :", FirmField::Advertising,
     FigureForm::WholeNumber, 2000},
    {23, StudyBlock::Full, "* INDUSTRY PROMOTION * ", "* INDUSTRY PROMOTION FIRM 1 TO :", FirmField::Promotion,
     FigureForm::WholeNumber, 4000},
    {24, StudyBlock::Full, "* INDUSTRY SALES REPS * ", "* INDUSTRY SALESREPS FIRM 1 TO :", FirmField::SalesReps,
     FigureForm::WholeNumber, 5000},
    {25, StudyBlock::Full, "* INDUSTRY INTERACTIVE MARKETING * ",
     "* INDUSTRY INTERACTIVE MARKETING FIRM 1 TO :", FirmField::InteractiveMarketing, FigureForm::WholeNumber, 1000},
    {26, StudyBlock::Full, "* INDUSTRY SALARY INCREASE * ",
     "* INDUSTRY SALARY INCREASE FIRM 1 TO :", FirmField::SalaryIncrease, FigureForm::WholeNumber, 6000},
    {DemandStudy, StudyBlock::Demand, "* INDUSTRY DEMAND * ", "INDUSTRY DEMAND AMOUNTED TO:", 0, FigureForm::None,
     3000},
    {IndirectCostStudy, StudyBlock::Full, "* INDUSTRY INDIRECT COST * ",
     "* INDIRECT COST FIRM 1 TO :", FirmField::IndirectCost, FigureForm::TwoDecimals, 2500},
    {29, StudyBlock::Full, "* INDUSTRY GUEST/PERS RATIO * ", "* RATIO FIRM 1 TO :", FirmField::GuestPersRatio,
     FigureForm::WholeNumber, 4000},
}};

static_assert(Studies.front().number == FirmField::StudyOrderedFirst);
static_assert(Studies.back().number == FirmField::StudyOrderedLast);

constexpr std::string_view SectionTitle = "*      market research studies ordered         *";

// Taken off again for every study of an unbroken run of orders from the first one.
constexpr std::int32_t RunDiscount = 500;

void WriteFigure(TextFileHandle& file, const Study& study, double value)
{
    if (study.form == FigureForm::TwoDecimals) {
        file.WriteFixed(value, 2, 2);
        return;
    }
    // The fields hold whole numbers; the cast cuts toward zero all the same.
    file.WriteInt64(static_cast<std::int64_t>(value));
}

void WriteRows(GameState& state, const Study& study)
{
    TextFileHandle& file = state.resultFile;
    file.WriteText(study.caption);
    file.WriteInt32(state.firmCount);
    file.EndLine();
    state.files.CheckIo();

    for (int firm = 1; firm <= state.firmCount; ++firm) {
        file.WriteInt32(firm);
        file.WriteChar(' ');
        WriteFigure(file, study, state.firms[firm].field(study.field));
        file.EndLine();
        state.files.CheckIo();
    }
}

void WriteStudyBlock(GameState& state, const Study& study)
{
    if (study.block != StudyBlock::Short)
        SeparatorLine(state);
    WriteTextLine(state, study.title);
    SeparatorLine(state);

    if (study.block == StudyBlock::Demand) {
        state.resultFile.WriteText(study.caption);
        state.resultFile.WriteReal(state.industryDemand);
        state.resultFile.EndLine();
        state.files.CheckIo();
    } else {
        WriteRows(state, study);
    }
    SeparatorLine(state);
}

// The study of that number; nothing for a number no study has.
const Study* StudyNumbered(int number)
{
    for (const Study& study : Studies) {
        if (study.number == number)
            return &study;
    }
    return nullptr;
}

} // namespace

void WriteStudiesSection(GameState& state)
{
    SeparatorLine(state);
    WriteTextLine(state, SectionTitle);
    SeparatorLine(state);

    const FirmRecord& firm = state.firms[state.currentFirm];
    bool unbrokenRun = true;
    for (const Study& study : Studies) {
        // Only a flag of exactly 1 orders a study.
        const bool ordered = firm.field(study.number) == 1.0;
        if (ordered) {
            WriteStudyBlock(state, study);
            SeparatorLine(state);
            state.marketResearchCost += study.price;
        }
        unbrokenRun = unbrokenRun && ordered;
        if (unbrokenRun)
            state.marketResearchCost -= RunDiscount;
    }
}

std::string_view StudyTitle(int number)
{
    const Study* study = StudyNumbered(number);
    return study ? study->title : std::string_view();
}

std::string_view StudyCaption(int number)
{
    const Study* study = StudyNumbered(number);
    return study ? study->caption : std::string_view();
}
