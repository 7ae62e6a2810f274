// The league table as record/ makes it: the rows read from figures.csv, their
// ranking, the columns and their order of importance, the cells and the text
// form with and without thousands separators, and recorded times in local time.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "record/markets/amount_text.h"
#include "record/markets/league_table.h"
#include "record/store/local_time.h"
#include "tests/support/time_zone.h"

namespace {

// The header of a round's figures.csv as the program writes it.
const std::string RoundHeader =
    "firm,share percent,guests,revenue on individual guests,revenue on groups,revenue a la carte,total revenue,"
    "cost of food,wages,cleaning,laundry,uniforms,market research,sales reps,lease cars sales reps,total direct cost,"
    "gross margin,coverage for indirect cost,depreciation,intrest,administrative department,management department,"
    "total indirect cost,result on indirect cost,profit/loss,taxes,profit after taxes,assets buildings,"
    "assets cash and bank,assets debts,assets total,liabilities shares,liabilities debts,liabilities reserve,"
    "liabilities total\r\n";

// The header of an initialization's figures.csv.
const std::string InitializationHeader =
    "firm,assets buildings,assets cash and bank,assets debts,assets total,"
    "liabilities shares,liabilities debts,liabilities reserve,liabilities total\r\n";

// A key is the name by which ColumnChoice and LeagueCell address a column. It can differ from the
// heading: the key "liabilities total" goes with the title "total liabilities".
std::vector<std::string> Keys(const std::vector<LeagueColumn>& columns)
{
    std::vector<std::string> keys;
    for (const LeagueColumn& column : columns)
        keys.push_back(column.key);
    return keys;
}

// Keeps the order of the columns, so comparing the result with a list checks their places as well
// as their presence.
std::vector<std::string> Titles(const std::vector<LeagueColumn>& columns)
{
    std::vector<std::string> titles;
    for (const LeagueColumn& column : columns)
        titles.push_back(column.title);
    return titles;
}

// Feeds small files to LeagueTableFromCsv and flattens the rows to strings, so that one comparison
// checks both the order of the rows and the rank of each.
TEST(LeagueTable, RanksByProfitBestFirstWithTiesByFirmAndMissingProfitsLast)
{
    struct Case {
        const char* what;
        std::string csv;
        // Each row as "firm:rank", "firm:-" for one without a rank.
        std::vector<std::string> ranked;
    };
    // In the tie case firms 2 and 4 both made 7 and share place 1, the lower firm number first.
    // Firms 1 and 3 made 5 and get place 3, because two rows are ahead of them, and firm 5 gets
    // place 5. In the case after it "x", an empty field and a row that stops before the profit all
    // count as missing, while firm 4's profit of 0 is a real one and beats -5. The 64-bit extremes
    // would overflow a ranking that compared profits by subtracting them.
    const Case cases[] = {
        {"distinct profits", "firm,profit/loss\r\n1,-188796\r\n2,145411\r\n3,-103638\r\n", {"2:1", "3:2", "1:3"}},
        {"equal profits share a place and the next place is skipped",
         "firm,profit/loss\r\n3,5\r\n1,5\r\n4,7\r\n2,7\r\n5,-1\r\n",
         {"2:1", "4:1", "1:3", "3:3", "5:5"}},
        {"a missing or unreadable profit goes last, by firm, without a rank",
         "firm,profit/loss\r\n3,x\r\n1,\r\n2,-5\r\n4,0\r\n5\r\n",
         {"4:1", "2:2", "1:-", "3:-", "5:-"}},
        {"an initialization has no profit: by firm",
         "firm,assets total\r\n3,1\r\n1,9\r\n2,5\r\n",
         {"1:-", "2:-", "3:-"}},
        {"the extremes of a 64-bit amount",
         "firm,profit/loss\r\n1,-9223372036854775808\r\n2,9223372036854775807\r\n3,0\r\n",
         {"2:1", "3:2", "1:3"}},
        {"a row whose firm is no number is left out", "firm,profit/loss\r\nx,9\r\n,8\r\n1,1\r\n", {"1:1"}},
        {"a header only", "firm,profit/loss\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty optional means the text could not be read as a table. A header without rows is
        // still a table, with no rows in it, so the two must be told apart.
        const std::optional<LeagueTable> table = LeagueTableFromCsv(c.csv);
        // The table is dereferenced below, which is undefined on an empty optional. A failed
        // ASSERT leaves the whole test, so the cases after it do not run either.
        ASSERT_TRUE(table);
        std::vector<std::string> ranked;
        for (const LeagueRow& row : table->rows)
            ranked.push_back(std::to_string(row.firm) + ":" + (row.rank ? std::to_string(*row.rank) : "-"));
        EXPECT_EQ(ranked, c.ranked);
    }
    // A quote still open at the end of the text refuses the whole file; the row is not merely
    // dropped.
    EXPECT_EQ(LeagueTableFromCsv("firm,profit/loss\r\n1,\"open"), std::nullopt);
    EXPECT_EQ(LeagueTableFromCsv(""), std::nullopt);
}

// The header alone settles the columns, so these cases need no rows. The expected order is not
// that of the CSV: RoundHeader has the share before the guests, the table has them the other way
// round.
TEST(LeagueTable, HasAColumnForEveryFigureOfTheFileInTheOrderOfTheResultFile)
{
    struct Case {
        const char* what;
        std::string header;
        std::vector<std::string> titles;
    };
    // A rank column appears where the header has "profit/loss" and is not taken from the file. The
    // 35 names of RoundHeader thus give 36 columns, while the initialization's header, having no
    // profit, gives just its own 9. In the case with "new figure" the file's own "rank" adds no
    // second rank column. The header's spelling "intrest" has to lead to the title "interest".
    const Case cases[] = {
        {"a round: the rank, the firm, the market, the statement, the balance",
         RoundHeader,
         {"rank",
          "firm",
          "guests",
          "share %",
          "individuals",
          "groups",
          "a la carte",
          "total revenue",
          "food",
          "wages",
          "cleaning",
          "laundry",
          "uniforms",
          "market research",
          "sales reps",
          "lease cars",
          "direct cost",
          "gross margin",
          "coverage",
          "depreciation",
          "interest",
          "administration",
          "management",
          "indirect cost",
          "result on indirect",
          "profit/loss",
          "taxes",
          "profit after taxes",
          "buildings",
          "cash and bank",
          "debts (assets)",
          "total assets",
          "shares",
          "debts (liabilities)",
          "reserve",
          "total liabilities"}},
        {"an initialization: its opening balance, no rank",
         InitializationHeader,
         {"firm", "buildings", "cash and bank", "debts (assets)", "total assets", "shares", "debts (liabilities)",
          "reserve", "total liabilities"}},
        {"a column the program does not know comes last under its own name; one named twice counts once; a "
         "column called rank is no rank",
         "firm,new figure,profit/loss,rank,taxes,new figure\r\n",
         {"rank", "firm", "profit/loss", "taxes", "new figure"}},
        {"a file without a firm column still has one", "profit/loss\r\n", {"rank", "firm", "profit/loss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<LeagueTable> table = LeagueTableFromCsv(c.header);
        ASSERT_TRUE(table);
        EXPECT_EQ(Titles(table->columns), c.titles);
    }
    // A header of thousands of names the program does not know gives a table
    // of the first few of them.
    std::string many = "firm,profit/loss";
    // Makes the names c0 to c4999, none of them a figure with a title of its own.
    for (int i = 0; i < 5000; ++i)
        many += ",c" + std::to_string(i);
    const std::vector<LeagueColumn> others = LeagueTableFromCsv(many + "\r\n1,5\r\n")->columns;
    // The 3 are rank, firm and profit/loss, which do not count towards the limit. This has to hold
    // before others[3] is read.
    ASSERT_EQ(others.size(), 3 + MaxOtherColumns);
    EXPECT_EQ(others[3].title, "c0");
    // The names kept run from c0 to c31, so this line fixes MaxOtherColumns at 32 and must change
    // along with it.
    EXPECT_EQ(others.back().title, "c31");

    // The keys are the names in figures.csv, kept for the choices.
    const std::vector<std::string> keys = Keys(LeagueTableFromCsv(RoundHeader)->columns);
    // "rank" is the one key here that the header lacks, as the table adds that column itself.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4),
              (std::vector<std::string>{"rank", "firm", "guests", "share percent"}));
    EXPECT_EQ(keys.back(), "liabilities total");
}

// ShownColumns gives one flag per column and leaves the columns where they are, so a column that
// is switched on appears at its usual place and not at the end.
TEST(LeagueTable, ShowsTheMostImportantColumnsUnlessTheInstructorChoseOthers)
{
    struct Case {
        const char* what;
        std::string header;
        ColumnChoice choice;
        std::vector<std::string> shown;
    };
    // Ten of the round's 36 columns. They are also the first ten in the order of importance
    // checked further down, so a change to either list probably touches the other.
    const std::vector<std::string> roundDefaults{
        "rank",        "firm",          "guests",      "share %", "total revenue",
        "direct cost", "indirect cost", "profit/loss", "taxes",   "profit after taxes"};
    // In ColumnChoice the first set is shown and the second hidden, both by key and not by title.
    // In the third case two defaults go and two columns come, which leaves ten again, with wages
    // between total revenue and direct cost as in the table. Hiding "firm" has no effect, though
    // "assets buildings" in the same set is hidden.
    const Case cases[] = {
        {"a round: the result, the market and the subtotals", RoundHeader, {}, roundDefaults},
        {"an initialization: its whole balance",
         InitializationHeader,
         {},
         {"firm", "buildings", "cash and bank", "debts (assets)", "total assets", "shares", "debts (liabilities)",
          "reserve", "total liabilities"}},
        {"columns hidden and shown by the instructor",
         RoundHeader,
         ColumnChoice{{"assets cash and bank", "wages"}, {"rank", "taxes"}},
         {"firm", "guests", "share %", "total revenue", "wages", "direct cost", "indirect cost", "profit/loss",
          "profit after taxes", "cash and bank"}},
        {"the firm cannot be hidden",
         InitializationHeader,
         ColumnChoice{{}, {"firm", "assets buildings"}},
         {"firm", "cash and bank", "debts (assets)", "total assets", "shares", "debts (liabilities)", "reserve",
          "total liabilities"}},
        {"a choice of a column the table lacks changes nothing",
         InitializationHeader,
         ColumnChoice{{"wages"}, {"taxes"}},
         {"firm", "buildings", "cash and bank", "debts (assets)", "total assets", "shares", "debts (liabilities)",
          "reserve", "total liabilities"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<LeagueColumn> columns = LeagueTableFromCsv(c.header)->columns;
        const std::vector<bool> shown = ShownColumns(columns, c.choice);
        // The loop reads both vectors with one index, so their sizes must agree first.
        ASSERT_EQ(shown.size(), columns.size());
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (shown[i])
                titles.push_back(columns[i].title);
        }
        EXPECT_EQ(titles, c.shown);
    }

    // The order of importance of a round's columns, most important first.
    std::vector<LeagueColumn> columns = LeagueTableFromCsv(RoundHeader)->columns;
    // A lower importance number means a more important column. The stable sort keeps columns of
    // equal importance in table order, so the expected list does not depend on the library's sort.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const LeagueColumn& a, const LeagueColumn& b) { return a.importance < b.importance; });
    EXPECT_EQ(Titles(columns), (std::vector<std::string>{"firm",           "rank",
                                                         "profit/loss",    "profit after taxes",
                                                         "total revenue",  "share %",
                                                         "guests",         "taxes",
                                                         "direct cost",    "indirect cost",
                                                         "cash and bank",  "gross margin",
                                                         "coverage",       "result on indirect",
                                                         "individuals",    "groups",
                                                         "a la carte",     "reserve",
                                                         "total assets",   "total liabilities",
                                                         "buildings",      "debts (liabilities)",
                                                         "debts (assets)", "shares",
                                                         "wages",          "food",
                                                         "cleaning",       "laundry",
                                                         "uniforms",       "market research",
                                                         "sales reps",     "lease cars",
                                                         "depreciation",   "interest",
                                                         "administration", "management"}));

    // A later choice of the same column replaces the earlier one.
    ColumnChoice choice;
    // The flag says whether to show the column. Choosing again must also take the key out of the
    // other set, or "taxes" would be both hidden and shown.
    choice.choose("taxes", false);
    choice.choose("taxes", true);
    EXPECT_EQ(choice.shown, std::set<std::string>{"taxes"});
    EXPECT_TRUE(choice.hidden.empty());
}

// Checks the bare number text first, then the cells of a row, where the kind of column decides
// whether separators are used.
TEST(LeagueTable, GroupsAmountsByThousandsOnlyWhereAsked)
{
    struct Case {
        std::int64_t value;
        const char* plain;
        const char* grouped;
    };
    // The values 999 and 1000 lie on either side of the first separator. The minus sign must not
    // count as a digit: -188796 has six digits, and counting the sign as a seventh would give
    // "-,188,796". INT64_MIN has no positive counterpart in 64 bits, so its sign cannot be removed
    // by plain negation.
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {-999, "-999", "-999"},
        {1000, "1000", "1,000"},
        {-1000, "-1000", "-1,000"},
        {100000, "100000", "100,000"},
        {-188796, "-188796", "-188,796"},
        {5500000, "5500000", "5,500,000"},
        {-1234567, "-1234567", "-1,234,567"},
        {INT64_MAX, "9223372036854775807", "9,223,372,036,854,775,807"},
        {INT64_MIN, "-9223372036854775808", "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AmountText(c.value, false), c.plain);
        EXPECT_EQ(AmountText(c.value, true), c.grouped);
    }

    // A cell: amounts grouped, the share as recorded, the firm never grouped,
    // a missing figure empty.
    const std::optional<LeagueTable> table = LeagueTableFromCsv(
        "firm,share percent,guests,profit/loss,taxes\r\n1234,42.5,2722,-1188796,\r\n1,1e2,99,5,0\r\n");
    ASSERT_TRUE(table);
    // Firm 1234 comes first in the file but second in the table, since its loss ranks behind the
    // profit of 5.
    const LeagueRow& row = table->rows.at(1);
    // Makes sure the checks below look at the intended row, should the ranking ever change.
    ASSERT_EQ(row.firm, 1234);
    EXPECT_EQ(LeagueCell(row, "rank", true), "2");
    // The number has four digits on purpose: a grouped one would read "1,234".
    EXPECT_EQ(LeagueCell(row, "firm", true), "1234");
    EXPECT_EQ(LeagueCell(row, "share percent", true), "42.5");
    EXPECT_EQ(LeagueCell(row, "guests", true), "2,722");
    EXPECT_EQ(LeagueCell(row, "guests", false), "2722");
    EXPECT_EQ(LeagueCell(row, "profit/loss", true), "-1,188,796");
    EXPECT_EQ(LeagueCell(row, "taxes", true), "");
    // The file has no wages column at all, yet the cell is as empty as that of the taxes, whose
    // column exists without a value for this firm.
    EXPECT_EQ(LeagueCell(row, "wages", true), "");
    // Their numbers, for sorting: the share as a number, nothing where empty.
    EXPECT_EQ(LeagueCellNumber(row, "share percent"), 42.5L);
    EXPECT_EQ(LeagueCellNumber(row, "profit/loss"), -1188796.0L);
    // Missing is not zero: the other firm's taxes are recorded as 0, this firm's not at all.
    EXPECT_EQ(LeagueCellNumber(row, "taxes"), std::nullopt);
    // The share "1e2" is read with its exponent, as 100.
    EXPECT_EQ(LeagueCellNumber(table->rows.at(0), "share percent"), 100.0L);
}

TEST(LeagueTable, TheTextFormHasTheRankAndGroupsOnlyWhereAsked)
{
    // The costs are all 1 because the text form leaves them out. The profits 145411, -103638 and
    // -188796 put the firms in the order 2, 3, 1.
    const std::string round = RoundHeader +
                              "1,2,99,1637,3280,611,5528,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,-188796,0,-188796,"
                              "5000000,200000,300000,5500000,500000,5000000,0,5500000\r\n"
                              "2,55,2722,38264,36144,4908,79316,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,145411,43623,101788,"
                              "5000000,200000,300000,5500000,500000,5000000,0,5500000\r\n"
                              "3,42.5,2079,30129,80398,7146,117673,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,-103638,0,-103638,"
                              "5000000,200000,300000,5500000,500000,5000000,0,5500000\r\n";
    const std::optional<LeagueTable> table = LeagueTableFromCsv(round);
    ASSERT_TRUE(table);
    // The text has its own choice of columns: it shows individuals, groups and a la carte, which
    // ShownColumns hides by default, and omits the direct and indirect cost. Cells are set to the
    // right, with two spaces between columns.
    EXPECT_EQ(LeagueTableText(*table, false),
              "rank  firm  guests  share %  individuals  groups  a la carte  total revenue  profit/loss  taxes\n"
              "   1     2    2722       55        38264   36144        4908          79316       145411  43623\n"
              "   2     3    2079     42.5        30129   80398        7146         117673      -103638      0\n"
              "   3     1      99        2         1637    3280         611           5528      -188796      0\n");
    // A column is as wide as its title or its widest cell. Separators turn "43623" into "43,623",
    // six characters against the five of "taxes", so that heading moves one place to the right.
    EXPECT_EQ(LeagueTableText(*table, true),
              "rank  firm  guests  share %  individuals  groups  a la carte  total revenue  profit/loss   taxes\n"
              "   1     2   2,722       55       38,264  36,144       4,908         79,316      145,411  43,623\n"
              "   2     3   2,079     42.5       30,129  80,398       7,146        117,673     -103,638       0\n"
              "   3     1      99        2        1,637   3,280         611          5,528     -188,796       0\n");

    // An initialization shows its opening balance.
    const std::optional<LeagueTable> opening =
        LeagueTableFromCsv(InitializationHeader + "2,5000000,200000,300000,5500000,500000,5000000,0,5500000\r\n"
                                                  "1,5000000,200000,300000,5500000,500000,5000000,0,5500000\r\n");
    ASSERT_TRUE(opening);
    // Without a profit there is no rank column and the rows go by firm, so firm 1 comes first
    // though the file has it second. The string is split to fit the source; a line of the text
    // ends only at "\n".
    EXPECT_EQ(LeagueTableText(*opening, true),
              "firm  buildings  cash and bank  debts (assets)  total assets   shares  debts (liabilities)  reserve  "
              "total liabilities\n"
              "   1  5,000,000        200,000         300,000     5,500,000  500,000            5,000,000        0  "
              "        5,500,000\n"
              "   2  5,000,000        200,000         300,000     5,500,000  500,000            5,000,000        0  "
              "        5,500,000\n");
}

// A table that would show nothing but firm numbers is replaced by a sentence. What counts is the
// values, not the columns: the second file has three further columns, all of them empty.
TEST(LeagueTable, ATableOfBareFirmNumbersIsOneLine)
{
    const char* const csvs[] = {
        "firm\r\n1\r\n2\r\n",
        // A command whose result files held no figure the record could read.
        "firm,assets buildings,share percent,profit/loss\r\n1,,,\r\n2,,,\r\n",
        "firm,assets total\r\n",
    };
    for (const char* csv : csvs) {
        SCOPED_TRACE(csv);
        const std::optional<LeagueTable> table = LeagueTableFromCsv(csv);
        ASSERT_TRUE(table);
        EXPECT_EQ(LeagueTableText(*table, true), "The record holds no figures of the firms yet.\n");
    }
    // One figure of one firm is a table.
    const std::optional<LeagueTable> one = LeagueTableFromCsv("firm,assets total\r\n1,\r\n2,5\r\n");
    ASSERT_TRUE(one);
    // Firm 1 has no figure, and its line ends right after the firm number, without spaces to fill
    // the empty column.
    EXPECT_EQ(LeagueTableText(*one, false), "firm  total assets\n   1\n   2             5\n");
}

TEST(LeagueTable, AShareThatIsNoNumberIsLeftOut)
{
    // A hand-edited figures.csv: a quoted share holding a line end must not
    // split the table's line.
    const std::optional<LeagueTable> table =
        LeagueTableFromCsv("firm,share percent,profit/loss\r\n1,\"12\r\n3\",5\r\n2,1e2,7\r\n");
    ASSERT_TRUE(table);
    // Firm 2 has the higher profit and stands at index 0, so index 1 is firm 1. Its share is
    // already empty in the row, not just in the printed text.
    EXPECT_EQ(table->rows.at(1).share, "");
    // A share that is a number keeps the spelling of the file and is not rewritten as 100.
    EXPECT_EQ(table->rows.at(0).share, "1e2");
    const std::string text = LeagueTableText(*table, false);
    // One line for the header and one for each of the two firms; the line end inside the share
    // would have made a fourth.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST(LeagueTable, TellsTheRecordedTimeInTheLocalTimeZone)
{
    struct Case {
        const char* zone;
        const char* recorded;
        std::optional<std::string> local;
    };
    // In these zone strings the sign is the reverse of the usual one: EAT-3 is three hours ahead
    // of UTC and EST5 five hours behind. Seconds are cut off, not rounded, so 07:05:59 becomes
    // 10:05. The shift can carry over a day, month or year: 23:30 on 31 December plus one hour is
    // 00:30 on 1 January 2027. A time without its final Z, with a month 13 or with text after the
    // Z gives no local time.
    const Case cases[] = {
        {"UTC0", "2026-12-16T07:10:05Z", "16 Dec 2026 07:10"},
        {"EAT-3", "2026-12-16T07:05:59Z", "16 Dec 2026 10:05"},
        {"CET-1", "2026-12-31T23:30:00Z", "1 Jan 2027 00:30"},
        {"EST5", "2026-03-01T00:30:00Z", "28 Feb 2026 19:30"},
        // Summer time of central Europe: two hours on UTC.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2026-07-01T08:00:00Z", "1 Jul 2026 10:00"},
        {"UTC0", "2026-12-16T07:10:05", std::nullopt},
        {"UTC0", "2026-13-01T00:00:00Z", std::nullopt},
        {"UTC0", "2026-12-16T07:10:05Z and more", std::nullopt},
        {"UTC0", "yesterday", std::nullopt},
        {"UTC0", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.recorded);
        // LocalRecordTime is not passed a zone, so this object must exist before the call. It
        // needs a name to last until the end of the loop body; a temporary would be gone by the
        // next line.
        const TimeZone zone(c.zone);
        EXPECT_EQ(LocalRecordTime(c.recorded), c.local);
    }
}

} // namespace
