/*
 * Decides the terminal's charset from locale names: the overload without arguments only fetches
 * the variables, and the other parses whatever strings it is handed.
 */
#include "app/text/terminal_text.h"

#include <cstdlib>
#include <string_view>

#include "app/text/typed_words.h"

TerminalCharset LocaleCharset(const char* lcAll, const char* lcCtype, const char* lang)
{
    std::string_view locale;
    for (const char* variable : {lcAll, lcCtype, lang}) {
        // getenv gives null for an unset variable.
        if (variable != nullptr && *variable != '\0') {
            locale = variable;
            break;
        }
    }
    // language_TERRITORY.codeset@modifier: the codeset is between the dot
    // and the at sign, "UTF-8" spelled with or without its dash.
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos)
        return TerminalCharset::SingleBytes;
    // In "de_DE.utf8@euro" the dot is at 5 and the at sign at 10, so 4 characters are taken;
    // without an at sign, npos makes the count run past the end and substr clamps it.
    const std::string_view codeset = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
    if (SameIgnoringCase(codeset, "UTF-8") || SameIgnoringCase(codeset, "UTF8"))
        return TerminalCharset::Utf8;
    return TerminalCharset::SingleBytes;
}

TerminalCharset LocaleCharset()
{
    return LocaleCharset(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}
