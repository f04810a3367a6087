#pragma once
// The whole of velota's main(), shared with the start-up benchmark so that
// what is measured is what users start.

#include <functional>

class QWidget;

namespace velota {

// Creates the application and the main window (which runs the start-up and
// creates every other window), shows it and runs the event loop. shown, when
// given, is called with the main window once it is shown.
int Run_Velota(int argc, char** argv, const std::function<void(QWidget&)>& shown = {});

} // namespace velota
