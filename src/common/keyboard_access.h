#pragma once
// Keyboard and assistive-technology access shared by every window.

class QAbstractButton;
class QLabel;
class QWidget;

namespace velota {

// Gives every control under root an accessible name taken from what a
// sighted user reads for it: a button its text (else its hint), a field the
// caption label before it in its row or box (numbered when several fields
// share one caption, as the four bytes of an address do), else the title of
// the page it fills, else its hint. Run at the end of Set_Lang, so the names
// follow the language.
void Name_Controls(QWidget* root);

// Return or Enter on the focused button presses it, also where the button
// must not be the dialog's default (Return in a field confirms nothing).
void Enter_Presses_When_Focused(QAbstractButton* button);

// The same for every push button under root, so that no button of a window
// is left that the keyboard reaches but cannot press. A button already
// watched is left as it is, so a window may run this again after adding
// buttons.
void Enter_Presses_Focused_Buttons(QWidget* root);

// A label showing a link joins the Tab chain: Tab reaches the link and
// Return opens it, as a click does.
void Link_Reached_By_Tab(QLabel* label);

// Ctrl+Return in field presses button: confirming from a text box in which
// Return and Tab are text.
void Ctrl_Return_Presses(QWidget* field, QAbstractButton* button);

} // namespace velota
