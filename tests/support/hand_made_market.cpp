/*
 * Lays out a one-market record on disk as plain files: the constructor starts from clear(), and
 * command() then adds folders to it.
 */
#include "tests/support/hand_made_market.h"

#include <filesystem>

HandMadeMarket::HandMadeMarket()
{
    clear();
}

void HandMadeMarket::command(const std::string& name, const std::string& description, const std::string& figures) const
{
    const std::string path = folder + "/" + name;
    std::filesystem::create_directories(path);
    if (!description.empty())
        WriteFileBytes(path + "/command.txt", description);
    if (!figures.empty())
        WriteFileBytes(path + "/figures.csv", figures);
}

void HandMadeMarket::clear() const
{
    std::filesystem::remove_all(scratch.file("record"));
    // The market's folder went with the record above, and market.txt needs it back.
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder + "/market.txt", "bay\n2026-12-16T07:10:05.000000000Z\nsequence 1\n");
}
