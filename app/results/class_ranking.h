// The standings the projector shows: the firms of one round ranked by
// profit/loss, best first, and each as the cells of a small table. Plain: it
// reads LeagueRows and knows no Qt; the projector view lays the cells out.
#pragma once

#include <string>
#include <vector>

#include "record/league_table.h"

struct RankedFirm {
    // 1 for the best; firms with the same profit/loss share a rank and the
    // next rank is skipped (1, 2, 2, 4). 0 for a firm without one, such as
    // every firm at the initialization; those come last, by firm.
    int rank = 0;
    LeagueRow row;
};

// Best profit/loss first, ties by firm number.
std::vector<RankedFirm> RankByProfit(std::vector<LeagueRow> rows);

// The titles of the ranked table and one firm's cells in their order: "1.",
// "Firm 3", "-120,848", "1,234,567", "33.3%", "1,250"; a figure the record
// lacks shows as "–", a missing rank as "".
extern const std::vector<std::string> RankedColumns;
std::vector<std::string> RankedCells(const RankedFirm& firm);
