// The name of a firm's own folder below the folder of --folders, made from the
// pattern of --folder-name, in which {N} stands for the firm's number. The
// rule that refuses a pattern whose names could reach outside that folder or
// steer a terminal is here too; it touches no disk.
#pragma once

#include <string>

// The pattern when --folder-name is not given.
inline constexpr const char* DefaultFolderNamePattern = "firm{N}";

// The folder's name, or why the pattern is refused.
struct FirmFolderNaming {
    std::string name;    // empty when the pattern is refused
    std::string refusal; // the usage error, "--folder-name needs ..."; empty when the pattern is taken
};

// Firm N's folder name: the pattern with every {N} replaced by the number.
// Refused: a pattern without {N} (the empty one too), with a "/", with "..",
// with a control character (C0, DEL or C1; in UTF-8 when the pattern is valid
// UTF-8, as single bytes otherwise), or whose name for firm 10 would be
// longer than a folder name can be. The refusal does not depend on the firm.
FirmFolderNaming FirmFolderName(const std::string& pattern, int firm);
