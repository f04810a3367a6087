#pragma once
// Keyboard and assistive-technology access shared by every window.

class QAbstractButton;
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

// Ctrl+Return in field presses button: confirming from a text box in which
// Return and Tab are text.
void Ctrl_Return_Presses(QWidget* field, QAbstractButton* button);

} // namespace velota
