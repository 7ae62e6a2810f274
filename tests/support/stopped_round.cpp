#include "tests/support/stopped_round.h"

#include <filesystem>
#include <string_view>

#include "record/record_files.h"
#include "tests/support/scratch_directory.h"

std::map<int, std::string> StopAfterFirstFirm(const std::string& roundFolder, const std::string& disk, int firms)
{
    std::map<int, std::string> whole;
    for (int firm = 1; firm <= firms; ++firm)
        whole[firm] = ReadFileBytes(disk + "/resultfile" + std::to_string(firm));
    std::string description;
    ForEachLine(ReadFileBytes(roundFolder + "/command.txt"), [&](std::string_view line) {
        // The listing of firm 1's file stays; the later firms' go.
        if (line.starts_with("file ") && !line.starts_with("file 1 "))
            return;
        description += line == "status complete" ? std::string("status running") : std::string(line);
        description += "\n";
    });
    WriteFileBytes(roundFolder + "/command.txt", description);
    std::filesystem::remove(roundFolder + "/figures.csv");
    for (int firm = 2; firm <= firms; ++firm) {
        std::filesystem::remove_all(roundFolder + "/firm" + std::to_string(firm));
        std::filesystem::remove(disk + "/resultfile" + std::to_string(firm));
    }
    return whole;
}
