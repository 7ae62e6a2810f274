// The fixed names of the game's files. Names beginning with "a:" are on the
// firm's disk; the balance file has no drive and lives in the working
// directory. Only these names, with a firm number in decimal, ever reach the
// file layer: nothing typed or read becomes part of a path.
#pragma once

#include <string>

inline const std::string ParametersFileName = "a:parameters";
inline const std::string FirmFileName = "a:firmfile";
inline const std::string DecisionsFileName = "a:decisions";
inline const std::string BalanceFileName = "balancefile";

// "a:resultfile" followed by the firm number: a:resultfile1 to a:resultfile10.
inline std::string ResultFileName(int firm)
{
    return "a:resultfile" + std::to_string(firm);
}
