// Finds out, before the window is opened, whether it can be: Qt ends the
// process (abort) when its platform plugin cannot start, so the try happens
// in a child process and this one stays free to run in text mode instead.
// It opens no window and says nothing to the operator; the application does.
#pragma once

// True when a Qt application with this command line starts its platform (the
// display can be reached, the plugin loads); false when the try fails or does
// not end within a few seconds. Must run before any Qt application object
// exists, while the process has one thread.
bool WindowCanOpen(int argc, char** argv);
