// The tests' way to the widgets of the main window, which keeps them private:
// PartsOf(form).Button1, by the names the game gives them.
#pragma once

#include "app/window/main_window.h"

struct MainWindowProbe {
    static const TForm1::Parts& parts(const TForm1& form) { return form.parts_; }
};

inline const auto& PartsOf(const TForm1& form)
{
    return MainWindowProbe::parts(form);
}
