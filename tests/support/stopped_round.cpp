/*
 * Turns a completed round on disk into an interrupted one by rewriting command.txt and deleting
 * files. StopAfterFirstFirm saves the result files, has StopRecordAfterFirm cut the record back to
 * firm 1, then removes the later result files.
 */
#include "tests/support/stopped_round.h"

#include <filesystem>
#include <string_view>

#include "record/store/record_files.h"
#include "tests/support/scratch_directory.h"

namespace {

// The firm of a "file N ..." line of command.txt, 0 for any other line.
int FirmOfFileLine(std::string_view line)
{
    if (!line.starts_with("file "))
        return 0;
    int firm = 0;
    // Digits are read up to the first other character: "file 12 x" gives 1, then 12.
    for (std::size_t i = 5; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        firm = firm * 10 + (line[i] - '0');
    return firm;
}

} // namespace

void StopRecordAfterFirm(const std::string& roundFolder, int after)
{
    std::string description;
    ForEachLine(ReadFileBytes(roundFolder + "/command.txt"), [&](std::string_view line) {
        // Other lines count as firm 0, so they stay for any after from 0 up.
        if (FirmOfFileLine(line) > after)
            return;
        description += line == "status complete" ? std::string("status running") : std::string(line);
        description += "\n";
    });
    WriteFileBytes(roundFolder + "/command.txt", description);
    std::filesystem::remove(roundFolder + "/figures.csv");
    // Ends at the first missing number, so a gap would leave later folders behind.
    for (int firm = after + 1; PathExists(roundFolder + "/firm" + std::to_string(firm)); ++firm)
        std::filesystem::remove_all(roundFolder + "/firm" + std::to_string(firm));
}

std::map<int, std::string> StopAfterFirstFirm(const std::string& roundFolder, const std::string& disk)
{
    std::map<int, std::string> whole;
    // Read before anything is removed, since the caller gets these bytes back.
    for (int firm = 1; PathExists(disk + "/resultfile" + std::to_string(firm)); ++firm)
        whole[firm] = ReadFileBytes(disk + "/resultfile" + std::to_string(firm));
    StopRecordAfterFirm(roundFolder, 1);
    for (const auto& [firm, bytes] : whole) {
        if (firm > 1)
            std::filesystem::remove(disk + "/resultfile" + std::to_string(firm));
    }
    return whole;
}
