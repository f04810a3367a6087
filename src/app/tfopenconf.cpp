#include "app/tfopenconf.h"

#include "app/projects.h"
#include "common/keyboard_access.h"
#include "state/title_panel.h"
#include "lang/message_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velota {

TFOpenConf::TFOpenConf(const Run_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , state_(state)
    , title_(new Title_Panel(this))
    , L_List(new QLabel(this))
    , LB_Configurations(new QListWidget(this))
    , Btn_OK(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("TFOpenConf"));
    setModal(true);
    LB_Configurations->setObjectName(QStringLiteral("LB_Configurations"));
    LB_Configurations->setSelectionMode(QAbstractItemView::SingleSelection);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_OK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(L_List);
    layout->addWidget(LB_Configurations);
    layout->addLayout(buttons);
    setMinimumSize(420, 380);

    connect(LB_Configurations, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            Name_Conf = LB_Configurations->item(row)->text();
    });
    connect(LB_Configurations, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(Msg(200));
    title_->description()->setText(Msg(201));
    L_List->setText(Msg(202));
    LB_Configurations->setToolTip(Msg(205));
    Btn_OK->setText(Msg(203));
    Btn_OK->setToolTip(Msg(206));
    Btn_Cancel->setText(Msg(204));
    Btn_Cancel->setToolTip(Msg(207));
    Name_Controls(this);
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QStringList names = Load_Existing_Configuration(state_.Projects_Dir);
    LB_Configurations->clear();
    LB_Configurations->addItems(names);
    // An empty list gives back no name, so OK then leaves no project open.
    Name_Conf.clear();
    const int entry = Preselected_Entry(names, state_);
    if (entry >= 0) {
        LB_Configurations->setCurrentRow(entry);
        Name_Conf = names[entry];
    }
    LB_Configurations->setFocus();
}

} // namespace velota
