// A chart that reaches the results window by a relative path, and by angle
// brackets: the room check refuses both.
#include "../results/results_window.h"
#include <app/results/results_window.h>
