// The name a file is written under before it replaces the file of its own
// name: in the same folder, so that the rename never crosses file systems,
// and hidden, with an ending no file of the game has, so that it can never
// clash with one. It only builds and reads names; it touches no file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// "disk/resultfile1" gives "disk/.resultfile1.hotelsim-new"; "balancefile"
// gives ".balancefile.hotelsim-new".
std::string ReplacementPath(const std::string& path);

// The path whose replacement this is, or nothing where the name is no
// replacement's.
std::optional<std::string> ReplacedPath(const std::string& path);
