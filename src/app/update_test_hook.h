#pragma once
// A way for the install test to drive Update Device in the installed window
// program, which it cannot link against. Read only when VELOTA_TEST_UPDATE is
// set; an ordinary start never sets it.

class QWidget;

namespace velota {

// With VELOTA_TEST_UPDATE="ADDRESS OPTION [dry-run]": prints every prompt to
// standard output as "prompt: TEXT" (answering OK, or No to a question),
// presses Update Device, fills the update dialog, presses Execute, then
// closes the dialog and ends the program. Without it, does nothing.
void Install_Update_Test_Hook(QWidget& main_window);

} // namespace velota
