// The game state: everything the program knows about the one market it runs,
// from the firms' records to the open file handles. Plain records numbered
// from 1, as the game numbers firms, fields and entries. One GameState is made
// by the application and passed by reference; nothing here computes anything.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/checked_index.h"
#include "game/drives/disk_directory_drive.h"
#include "game/files/file_layer.h"
#include "game/files/text_file.h"
#include "game/firm_count.h"

// A fixed-size array numbered from 1, with every index checked.
template <typename T, int Count>
struct NumberedArray {
    std::array<T, Count> items{};

    T& operator[](int number)
    {
        RequireIndex(number, 1, Count, "number");
        return items[number - 1];
    }
    const T& operator[](int number) const
    {
        RequireIndex(number, 1, Count, "number");
        return items[number - 1];
    }
    static constexpr int size() { return Count; }
};

// The field numbers of a FirmRecord that have names.
namespace FirmField {
inline constexpr int PriceIndividuals = 3;
inline constexpr int PriceGroups = 4;
inline constexpr int PriceDiner = 5;
inline constexpr int Advertising = 6;
inline constexpr int Promotion = 7;
inline constexpr int SalesReps = 8;
inline constexpr int InteractiveMarketing = 9;
inline constexpr int SalaryIncrease = 10;
inline constexpr int DemandContribution = 11;
inline constexpr int IndirectCost = 12;
inline constexpr int GuestPersRatio = 13;
inline constexpr int StudyOrderedFirst = 19; // one flag per study, numbered like the study
inline constexpr int StudyOrderedLast = 29;
inline constexpr int ShareWeight = 30;
} // namespace FirmField

inline constexpr int FirmFieldCount = 30;

// One firm's decisions for the round: 30 reals, numbered 1 to 30.
struct FirmRecord {
    NumberedArray<double, FirmFieldCount> fields;

    double& field(int number) { return fields[number]; }
    double field(int number) const { return fields[number]; }
};

// One FirmRecord per firm, indexed by firm number 1 to MaxFirms.
using FirmTable = NumberedArray<FirmRecord, MaxFirms>;

// Scratch in which one firm's decisions are drawn, numbered 1 to 30.
using DecisionValues = NumberedArray<std::int32_t, FirmFieldCount>;

// The entry numbers of a BalanceSheet, in the order of the balance file.
namespace BalanceEntry {
inline constexpr int Buildings = 1;
inline constexpr int CashAndBank = 2;
inline constexpr int AssetDebts = 3;
inline constexpr int Shares = 4;
inline constexpr int LiabilityDebts = 5;
inline constexpr int Reserve = 6;
inline constexpr int TotalAssets = 7;
inline constexpr int TotalLiabilities = 8;
} // namespace BalanceEntry

inline constexpr int BalanceEntryCount = 8;

// The balance sheet shown to every firm: eight amounts numbered 1 to 8.
struct BalanceSheet {
    NumberedArray<std::int32_t, BalanceEntryCount> entries;

    std::int32_t& entry(int number) { return entries[number]; }
    std::int32_t entry(int number) const { return entries[number]; }
};

class MarketBook;

// The state of the market, zero-filled at start. Not copyable: the file
// handles and drive a: refer to the file layer beside them.
struct GameState {
    GameState(FileSystem& system, std::string diskDirectory)
        : files(system, std::move(diskDirectory)), diskDirectoryDrive_(files)
    {
        useDiskDirectory();
    }
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    std::string marketName;
    std::int32_t firmCount = 0;
    std::int32_t currentFirm = 0; // the loop counter of every pass over the firms
    FirmTable firms;
    DecisionValues decisionValues;
    double industryDemand = 0;
    BalanceSheet balance;
    std::int32_t marketResearchCost = 0;
    std::int32_t depreciation = 0;

    FileLayer files;
    // What the instructor's record knows of the markets; null where there is
    // no record. Not owned.
    MarketBook* marketBook = nullptr;
    TextFileHandle parametersFile{files};
    TextFileHandle firmFile{files};
    TextFileHandle resultFile{files};
    TextFileHandle decisionsFile{files};
    TextFileHandle balanceFile{files};

    // Closes every file a failed command left open (see TextFileHandle::abandon)
    // and drops any failure still pending.
    void abandonOpenFiles()
    {
        for (TextFileHandle* handle : {&parametersFile, &firmFile, &resultFile, &decisionsFile, &balanceFile})
            handle->abandon();
        files.clearError();
    }

    // Drive a:, which is always there: the file layer asks it where the disk
    // is, and every command's session lends it the operator. Until another is
    // used it is the layer's disk directory.
    Drive& drive() const { return *drive_; }
    // Makes the drive drive a: of the game; it must outlive the state's use
    // of it, or another be used first.
    void useDrive(Drive& drive)
    {
        drive_ = &drive;
        files.setDiskLocator(&drive);
    }
    void useDiskDirectory() { useDrive(diskDirectoryDrive_); }

private:
    DiskDirectoryDrive diskDirectoryDrive_;
    Drive* drive_ = nullptr;
};
