#pragma once
// The main window's Handover Report button: asks where to write the open
// project's report and writes it.

#include <QString>
#include <functional>

class QWidget;

namespace velota {

struct Run_State;

// Asks for the file (a PDF by default, beside the project), writes the
// report there and says where, or why not. choose_file stands in for the
// file dialog in tests; it returns an empty text when the user cancels.
void Write_Report_Of_Open_Project(QWidget* parent, const Run_State& state,
    const std::function<QString(const QString& suggested)>& choose_file = {});

} // namespace velota
