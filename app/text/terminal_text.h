// The charset the terminal takes, as the locale names it, for TerminalText
// (game/outside_text.h, which this header brings along): the text mode and
// every line printed show a name as the window does. It reads the
// environment only; it never sets the C library's locale.
#pragma once

#include "game/outside_text.h"

// UTF-8 where the first of LC_ALL, LC_CTYPE and LANG that is set and not
// empty names the codeset UTF-8 ("C.UTF-8", "de_DE.utf8@euro", in any case);
// single bytes otherwise, the C locale and no locale at all included, where
// the bytes are printed as they are.
TerminalCharset LocaleCharset(const char* lcAll, const char* lcCtype, const char* lang);

// The same of this process's environment.
TerminalCharset LocaleCharset();
