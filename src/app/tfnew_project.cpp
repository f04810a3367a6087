#include "app/tfnew_project.h"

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

TFNew_Project::TFNew_Project(Run_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , state_(state)
    , title_(new Title_Panel(this))
    , L_Name(new QLabel(this))
    , E_Name(new QLineEdit(this))
    , Btn_OK(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("TFNew_Project"));
    setModal(true);
    E_Name->setObjectName(QStringLiteral("E_Name"));
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_OK->setDefault(true);
    Btn_Cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(L_Name);
    layout->addWidget(E_Name);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    setWindowTitle(Msg(100));
    title_->description()->setText(Msg(101));
    L_Name->setText(Msg(102));
    E_Name->setToolTip(Msg(108));
    Btn_OK->setText(Msg(103));
    Btn_OK->setToolTip(Msg(109));
    Btn_Cancel->setText(Msg(104));
    Btn_Cancel->setToolTip(Msg(110));
    Name_Controls(this);
}

void TFNew_Project::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    E_Name->clear();
    E_Name->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    // The name is taken exactly as typed.
    const int refusal = Create_New_Project(state_, E_Name->text());
    if (refusal != 0) {
        Show_Error(Msg(refusal));
        return;
    }
    accept();
}

} // namespace velota
