/*
 * Modal dialog that lists the existing project names, read again from the projects folder each
 * time it is shown. The public Name_Conf holds the picked name, and the caller reads it after
 * exec() returns Accepted. A row-change handler keeps Name_Conf in step with the selection. OK and
 * a double-click both accept. Preselected_Entry may choose a starting row from the run state.
 */
#include "app/tfopenconf.h"

#include "lang/message_ids.h"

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
    , frame_(this, title_, Btn_OK, Btn_Cancel)
{
    setObjectName(QStringLiteral("TFOpenConf"));
    setModal(true);
    LB_Configurations->setObjectName(QStringLiteral("LB_Configurations"));
    LB_Configurations->setSelectionMode(QAbstractItemView::SingleSelection);
    Btn_OK->setDefault(true);

    frame_.Column()->addWidget(L_List);
    frame_.Column()->addWidget(LB_Configurations);
    frame_.Finish();
    setMinimumSize(420, 380);

    // clear() reports row -1, and a list with nothing selected does too. The guard skips those,
    // since item(-1) gives no item to read.
    connect(LB_Configurations, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            Name_Conf = LB_Configurations->item(row)->text();
    });
    // The first click of a double-click has already made the row current, so Name_Conf holds its
    // name when this accepts.
    connect(LB_Configurations, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    // Return on a focused Cancel cancels; the dialog alone would press OK.
    Enter_Presses_Focused_Buttons(this);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    frame_.Set_Captions({Msg_Open_Title, Msg_Open_Description, Msg_Open_OK, Msg_Open_OK_Hint, Msg_Open_Cancel, Msg_Open_Cancel_Hint});
    L_List->setText(Msg(Msg_Open_List));
    LB_Configurations->setToolTip(Msg(Msg_Open_List_Hint));
    Name_Controls(this);
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list is rebuilt at every showing, so folders made since the last one appear.
    const QStringList names = Load_Existing_Configuration(state_.Projects_Dir);
    LB_Configurations->clear();
    LB_Configurations->addItems(names);
    // An empty list gives back no name, so OK then leaves no project open.
    Name_Conf.clear();
    // A negative entry selects no row, and Name_Conf then stays empty until the user picks one.
    const int entry = Preselected_Entry(names, state_);
    if (entry >= 0) {
        LB_Configurations->setCurrentRow(entry);
        Name_Conf = names[entry];
    }
    LB_Configurations->setFocus();
}

} // namespace velota
