/*
 * Fills the state's balance entries, either with fixed opening figures or from the balance file,
 * and prints them as a section of a result file. SetOpeningBalance stores the entries, rewrites
 * the balance file and then prints the section, so the caller must have the result file open
 * beforehand. ReadBalanceFile takes the numbers back in the order they were written. Both go
 * through the one handle state.balanceFile and call CheckIo after each step, so that a failure
 * ends the work there.
 */
#include "game/balance_sheet.h"

#include <cstdint>

#include "game/file_names.h"
#include "game/report_lines.h"
#include "game/state.h"

namespace {

// The opening balance every firm starts from.
constexpr std::int32_t OpeningBuildings = 5000000;
constexpr std::int32_t OpeningCashAndBank = 200000;
constexpr std::int32_t OpeningAssetDebts = 300000;
constexpr std::int32_t OpeningShares = 500000;
constexpr std::int32_t OpeningLiabilityDebts = 5000000;
// Both sides come to 5500000: 5000000 + 200000 + 300000 for the assets, 500000 + 5000000 + 0 for
// the liabilities. A change to one figure needs a matching one on the other side to keep the sheet
// in balance.
constexpr std::int32_t OpeningReserve = 0;

constexpr std::string_view BalanceTitle = "*          BALANCE                *";

} // namespace

void SetOpeningBalance(GameState& state)
{
    BalanceSheet& balance = state.balance;
    balance.entry(BalanceEntry::Buildings) = OpeningBuildings;
    balance.entry(BalanceEntry::CashAndBank) = OpeningCashAndBank;
    balance.entry(BalanceEntry::AssetDebts) = OpeningAssetDebts;
    balance.entry(BalanceEntry::Shares) = OpeningShares;
    balance.entry(BalanceEntry::LiabilityDebts) = OpeningLiabilityDebts;
    balance.entry(BalanceEntry::Reserve) = OpeningReserve;
    // The totals are stored entries and WriteBalanceSection prints them without adding up again,
    // so code that changes another entry must bring its total up to date too.
    balance.entry(BalanceEntry::TotalAssets) = balance.entry(BalanceEntry::Buildings) +
                                               balance.entry(BalanceEntry::CashAndBank) +
                                               balance.entry(BalanceEntry::AssetDebts);
    balance.entry(BalanceEntry::TotalLiabilities) = balance.entry(BalanceEntry::Shares) +
                                                    balance.entry(BalanceEntry::LiabilityDebts) +
                                                    balance.entry(BalanceEntry::Reserve);

    TextFileHandle& file = state.balanceFile;
    file.CreateForWriting(BalanceFileName);
    state.files.CheckIo();
    // The file holds bare numbers without labels, one to a line, so the numbering of the entries
    // is the file's format: renumbering them would make older files read into the wrong entries.
    for (int number = 1; number <= BalanceEntryCount; ++number) {
        file.WriteInt32(balance.entry(number));
        file.EndLine();
        state.files.CheckIo();
    }
    file.Close();
    state.files.CheckIo();

    WriteBalanceSection(state);
}

void WriteBalanceSection(GameState& state)
{
    const BalanceSheet& balance = state.balance;
    SeparatorLine(state);
    WriteTextLine(state, BalanceTitle);
    SeparatorLine(state);
    WriteAmountLine(state, "buildings ", balance.entry(BalanceEntry::Buildings));
    WriteAmountLine(state, "cash and bank ", balance.entry(BalanceEntry::CashAndBank));
    WriteAmountLine(state, "debts ", balance.entry(BalanceEntry::AssetDebts));
    WriteAmountLine(state, "total ", balance.entry(BalanceEntry::TotalAssets));
    SeparatorLine(state);
    // "debts" and "total" are printed once for each side; only their place before or after this
    // separator tells them apart.
    WriteAmountLine(state, "shares ", balance.entry(BalanceEntry::Shares));
    WriteAmountLine(state, "debts ", balance.entry(BalanceEntry::LiabilityDebts));
    WriteAmountLine(state, "reserve ", balance.entry(BalanceEntry::Reserve));
    WriteAmountLine(state, "total ", balance.entry(BalanceEntry::TotalLiabilities));
}

void ReadBalanceFile(GameState& state)
{
    TextFileHandle& file = state.balanceFile;
    file.OpenForReading(BalanceFileName);
    state.files.CheckIo();
    for (int number = 1; number <= BalanceEntryCount; ++number) {
        const std::int32_t value = file.ReadInt32();
        file.SkipLine();
        state.files.CheckIo();
        // Stored only once the line proved a number, so a failed read leaves
        // the entry as it was instead of holding a value of no meaning.
        state.balance.entry(number) = value;
    }
    file.Close();
    state.files.CheckIo();
}
