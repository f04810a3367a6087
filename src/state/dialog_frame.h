#pragma once
// The skeleton the project dialogs share: the title band on top, the
// dialog's own body, OK and Cancel at the foot on the right, the captions
// from the message table, and centring on the screen. Each dialog still
// makes its widgets itself, where they fall in its tab order.

#include <QVBoxLayout>

class QDialog;
class QPushButton;

namespace velota {

class Title_Panel;

// Message numbers of a dialog's fixed captions; a tip of 0: the button has none.
struct Dialog_Captions {
    int Title;
    int Description;
    int OK;
    int OK_Tip;
    int Cancel;
    int Cancel_Tip;
};

class Dialog_Frame {
public:
    // Names OK and Cancel ("Btn_OK", "Btn_Cancel") and lets Cancel reject.
    Dialog_Frame(QDialog* dialog, Title_Panel* title, QPushButton* ok, QPushButton* cancel);

    // The dialog's column with the title band in it; the body goes below.
    QVBoxLayout* Column() const { return column_; }
    // Puts OK and Cancel under the body.
    void Finish();
    void Set_Captions(const Dialog_Captions& captions);

private:
    QDialog* dialog_;
    Title_Panel* title_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QVBoxLayout* column_;
};

// Centres a window on its screen, after fitting it there (Fit_On_Screen).
void Centre_On_Screen(QWidget* window);

// Makes a window no larger than the available area of its screen (never
// smaller than its minimum size) and moves its frame inside that area, so
// that its title bar and its buttons can be reached on a small screen.
void Fit_On_Screen(QWidget* window);

// Runs Fit_On_Screen each time the window is shown: a dialog is placed over
// its parent by Qt at that moment, which may push it off a small screen.
void Keep_On_Screen(QWidget* window);

} // namespace velota
