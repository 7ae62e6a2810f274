// A results file that includes only the rooms below it: taken.
#include "app/charts/chart_data.h"
#include "app/command_runner.h"
#include "app/game_text.h"
#include "app/window/qt_operator.h"
