/*
 * Makes every Prompt show as one modal QMessageBox over the active window, titled with
 * Software_Code. Yes/No prompts return the button pressed; every other kind shows only OK and
 * answers Ok.
 */
#include "app/message_boxes.h"

#include "state/run_state.h"
#include "common/prompts.h"

#include <QApplication>
#include <QMessageBox>

namespace velota {

void Install_Message_Boxes()
{
    // Each prompt builds a fresh box, so no state is kept between prompts.
    Set_Prompt_Handler([](const Prompt& prompt) {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(Software_Code);
        // Texts name files and addresses: shown as typed, and selectable so
        // they can be copied.
        box.setTextFormat(Qt::PlainText);
        box.setText(prompt.text);
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        switch (prompt.kind) {
        case Prompt_Kind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Prompt_Kind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Prompt_Kind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Prompt_Kind::Confirmation:
            box.setIcon(QMessageBox::Question);
            break;
        }
        if (prompt.buttons == Prompt_Buttons::Yes_No) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // Any result other than Yes, closing the box included, counts as No.
            return box.exec() == QMessageBox::Yes ? Prompt_Answer::Yes : Prompt_Answer::No;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        // Error, warning, information and confirmation without Yes/No all end here with Ok.
        return Prompt_Answer::Ok;
    });
}

} // namespace velota
