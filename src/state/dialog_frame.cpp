#include "state/dialog_frame.h"

#include "lang/message_table.h"
#include "state/title_panel.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

namespace velota {

Dialog_Frame::Dialog_Frame(QDialog* dialog, Title_Panel* title, QPushButton* ok, QPushButton* cancel)
    : dialog_(dialog)
    , title_(title)
    , ok_(ok)
    , cancel_(cancel)
    , column_(new QVBoxLayout(dialog))
{
    ok_->setObjectName(QStringLiteral("Btn_OK"));
    cancel_->setObjectName(QStringLiteral("Btn_Cancel"));
    column_->addWidget(title_);
    QObject::connect(cancel_, &QPushButton::clicked, dialog_, &QDialog::reject);
}

void Dialog_Frame::Finish()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    column_->addLayout(buttons);
}

void Dialog_Frame::Set_Captions(const Dialog_Captions& c)
{
    dialog_->setWindowTitle(Msg(c.Title));
    title_->description()->setText(Msg(c.Description));
    ok_->setText(Msg(c.OK));
    if (c.OK_Tip != 0)
        ok_->setToolTip(Msg(c.OK_Tip));
    cancel_->setText(Msg(c.Cancel));
    if (c.Cancel_Tip != 0)
        cancel_->setToolTip(Msg(c.Cancel_Tip));
}

void Centre_On_Screen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = window->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        window->move(r.topLeft());
    }
}

} // namespace velota
