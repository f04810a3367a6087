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

// Centres a window on the primary screen.
void Centre_On_Screen(QWidget* window);

} // namespace velota
