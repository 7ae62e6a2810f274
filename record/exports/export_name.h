// The names of the files the results are exported to: the one suggested for a
// market's round ("seaside-round-2.csv"), and a typed name completed with the
// extension where it has none. Names only: it touches no file.
#pragma once

#include <string>

// "<market>-round-<N>.<extension>", round 0 for the initialization, or with a
// detail "<market>-round-<N>-<detail>.<extension>" (a chart's figure). The
// market's name is made safe for a file name: each byte that is no UTF-8
// counts as the Latin-1 character it is (as a window shows the name); ASCII
// letters and digits, "_", "." and the characters beyond ASCII (but blanks and
// controls) stay, each run of anything else ("-", blanks, slashes, controls,
// other marks) becomes one "-", and "-" and "." are taken off both ends, so
// that the file is neither hidden nor in another folder; an empty result is
// "market". The whole name is cut to 255 bytes, the limit of a file name,
// between characters.
std::string ExportFileName(const std::string& marketName, int round, const std::string& extension,
                           const std::string& detail = std::string());

// The path with "." and the extension added where its last name has none:
// no "." after its first character, or a "." only at its end (then only the
// extension is added). A path with an extension of any kind stays as typed,
// and so does an empty one.
std::string WithExtension(const std::string& path, const std::string& extension);
