// The tests' way to the widgets of the results window and the projector view,
// which keep them private: PartsOf(window).table, PartsOf(view).title.
#pragma once

#include "app/results/league_table_view.h"
#include "app/results/projector_view.h"
#include "app/results/results_window.h"

struct ResultsWindowProbe {
    static const ResultsWindow::Parts& parts(const ResultsWindow& window) { return window.parts_; }
};

struct ProjectorViewProbe {
    static const ProjectorView::Parts& parts(const ProjectorView& view) { return view.parts_; }
};

inline const auto& PartsOf(const ResultsWindow& window)
{
    return ResultsWindowProbe::parts(window);
}

inline const auto& PartsOf(const ProjectorView& view)
{
    return ProjectorViewProbe::parts(view);
}
