// The name of each firm's folder under --folders: the pattern of
// --folder-name with {N} for the firm, and the patterns it refuses.
#include <gtest/gtest.h>

#include <string>

#include "game/files/firm_folder_name.h"

namespace {

TEST(FirmFolderName, NamesEachFirmsFolderFromThePattern)
{
    struct Case {
        std::string pattern;
        int firm;
        std::string name;
    };
    const Case cases[] = {
        {DefaultFolderNamePattern, 1, "firm1"},
        {DefaultFolderNamePattern, 10, "firm10"},
        {"group{N}", 3, "group3"},
        {"Team {N}", 7, "Team 7"},
        {"{N}", 2, "2"},
        {"{N}-{N}", 4, "4-4"},
        {"{{N}}", 5, "{5}"},
        {"caf\xc3\xa9 {N}", 6, "caf\xc3\xa9 6"},
        // Latin-1, not UTF-8: the bytes stay as typed.
        {"caf\xe9{N}", 1,
         "caf\xe9"
         "1"},
        {"a.b{N}", 8, "a.b8"},
        {".{N}", 9, ".9"},
        {std::string(253, 'x') + "{N}", 10, std::string(253, 'x') + "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const FirmFolderNaming naming = FirmFolderName(c.pattern, c.firm);
        EXPECT_EQ(naming.name, c.name);
        EXPECT_EQ(naming.refusal, "");
    }
}

TEST(FirmFolderName, RefusesWhatCouldLeaveTheFolderOrSteerATerminal)
{
    struct Case {
        std::string pattern;
        std::string refusal;
    };
    const std::string noNumber = "--folder-name needs {N} for the firm's number";
    const std::string slash = "--folder-name cannot hold a /";
    const std::string dots = "--folder-name cannot hold ..";
    const std::string control = "--folder-name cannot hold a control character";
    const Case cases[] = {
        {"", noNumber},
        {"firm", noNumber},
        {"firm{n}", noNumber},
        {"firm{ N}", noNumber},
        {"/", noNumber},
        {"a/{N}", slash},
        {"/tmp/{N}", slash},
        {"{N}/", slash},
        {"..{N}", dots},
        {"{N}..", dots},
        {"a..b{N}", dots},
        {"..", noNumber},
        {std::string("a\0{N}", 5), control},
        {"\t{N}", control},
        {"{N}\n", control},
        {"\x1b[2J{N}", control},
        {"\x7f{N}", control},
        // U+009B, the 8-bit CSI, in UTF-8; and as a single byte.
        {"\xc2\x9b{N}", control},
        {"\x9b{N}", control},
        {std::string(254, 'x') + "{N}", "--folder-name makes names longer than 255 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal + " for " + c.pattern);
        // The same refusal whichever firm is asked for.
        for (int firm : {1, 10}) {
            const FirmFolderNaming naming = FirmFolderName(c.pattern, firm);
            EXPECT_EQ(naming.refusal, c.refusal);
            EXPECT_EQ(naming.name, "");
        }
    }
}

} // namespace
