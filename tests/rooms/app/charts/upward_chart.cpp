// A chart that includes the results window: the room check refuses it.
#include "app/charts/chart_data.h"
#include "app/results/results_window.h"
