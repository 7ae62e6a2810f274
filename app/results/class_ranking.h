// The standings the projector shows: the firms of one round ranked by
// profit/loss, best first, or at the initialization each firm's opening
// balance, as the titles and cells of a small table. Plain: it reads
// LeagueRows and knows no Qt; the projector view lays the cells out.
#pragma once

#include <string>
#include <vector>

#include "record/markets/league_table.h"

struct RankedFirm {
    // 1 for the best; firms with the same profit/loss share a rank and the
    // next rank is skipped (1, 2, 2, 4). 0 for a firm without one, such as
    // every firm at the initialization; those come last, by firm.
    int rank = 0;
    LeagueRow row;
};

// Best profit/loss first, ties by firm number.
std::vector<RankedFirm> RankByProfit(std::vector<LeagueRow> rows);

// The ranked table: what it shows in words (for a screen reader), the
// titles, then per firm in its order the firm's number (for its marker) and
// its cells under those titles.
struct Standings {
    struct Line {
        int firm = 0;
        std::vector<std::string> cells;
    };
    std::string caption;
    std::vector<std::string> titles;
    std::vector<Line> lines;
};

// The columns before the figures: the rank ("1.", "" where there is none) and
// the firm ("Firm 3"); the firm's column is the one its marker goes with.
inline constexpr std::size_t RankColumn = 0;
inline constexpr std::size_t FirmColumn = 1;

// A round's firms with their profit/loss, total revenue, share and guests
// ("1.", "Firm 3", "-120,848", "1,234,567", "18%", "1,250"), the share as the
// game gives it, in whole percent. Rows without any profit/loss (the
// initialization) show each firm's opening balance instead: buildings, cash
// and bank, total assets and the debts on the liabilities' side. A figure the
// record lacks shows as "–".
Standings StandingsOf(const std::vector<LeagueRow>& rows);
