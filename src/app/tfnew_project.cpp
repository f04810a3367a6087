/*
 * Modal dialog that asks for a project name and passes it, exactly as typed, to
 * Create_New_Project. A nonzero result keeps the dialog open and shows the matching message with
 * the reason under it. Zero accepts the dialog, and the caller then refreshes its frame. The
 * shared Dialog_Frame holds the title, the column of controls and the OK and Cancel pair. Set_Lang
 * can be called again whenever the language changes, and each showing starts with an empty,
 * focused field.
 */
#include "app/tfnew_project.h"

#include "lang/message_ids.h"

#include "app/projects.h"
#include "common/keyboard_access.h"
#include "state/title_panel.h"
#include "common/prompts.h"
#include "lang/message_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velota {

// frame_ is declared last in the class, so it is built only after the title panel and both buttons
// it receives exist.
TFNew_Project::TFNew_Project(Run_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , state_(state)
    , title_(new Title_Panel(this))
    , L_Name(new QLabel(this))
    , E_Name(new QLineEdit(this))
    , Btn_OK(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
    , frame_(this, title_, Btn_OK, Btn_Cancel)
{
    setObjectName(QStringLiteral("TFNew_Project"));
    setModal(true);
    E_Name->setObjectName(QStringLiteral("E_Name"));
    // OK is the default button, so Return in the name field presses it. Cancel is not
    // auto-default, so giving it the focus does not move the default onto it.
    Btn_OK->setDefault(true);
    Btn_Cancel->setAutoDefault(false);

    frame_.Column()->addWidget(L_Name);
    frame_.Column()->addWidget(E_Name);
    frame_.Finish();
    setMinimumWidth(420);

    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    // Return on a focused Cancel cancels; the dialog alone would press OK.
    Enter_Presses_Focused_Buttons(this);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    frame_.Set_Captions({Msg_New_Title, Msg_New_Description, Msg_New_OK, Msg_New_OK_Hint, Msg_New_Cancel, Msg_New_Cancel_Hint});
    L_Name->setText(Msg(Msg_New_Name));
    E_Name->setToolTip(Msg(Msg_New_Name_Hint));
    Name_Controls(this);
}

void TFNew_Project::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog object is kept between showings, so the name typed last time is cleared here.
    E_Name->clear();
    E_Name->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    // The name is taken exactly as typed.
    QString reason;
    // refusal is a message id, where 0 means the project was made. Any other value selects the
    // message, and reason adds the detail on the next line.
    const int refusal = Create_New_Project(state_, E_Name->text(), &reason);
    if (refusal != 0) {
        Show_Error(Msg(refusal) + QLatin1Char('\n') + reason);
        return;
    }
    // Accepting only after success lets the caller's exec() report Accepted just when a project
    // exists.
    accept();
}

} // namespace velota
