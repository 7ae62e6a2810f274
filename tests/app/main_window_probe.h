// The tests' way to the widgets of the main window, which keeps them private:
// PartsOf(form).Button1, by the names the game gives them.
#pragma once

#include "app/window/main_window.h"

struct MainWindowProbe {
    struct Parts {
        QLabel* Label1;
        QGroupBox* GroupBox1;
        QPushButton* Button1;
        QPushButton* Button2;
        QPushButton* Button3;
        QLabel* marketStatus;
        QLabel* driveStatus;
        QPushButton* resultsButton;
    };

    static Parts parts(const TForm1& form)
    {
        return {form.Label1,  form.GroupBox1,    form.Button1,     form.Button2,
                form.Button3, form.marketStatus, form.driveStatus, form.resultsButton};
    }
};

inline MainWindowProbe::Parts PartsOf(const TForm1& form)
{
    return MainWindowProbe::parts(form);
}
