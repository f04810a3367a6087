#include "state/dialog_frame.h"

#include "lang/message_table.h"
#include "state/title_panel.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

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
    Keep_On_Screen(dialog_);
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

namespace {

const QScreen* Screen_Of(const QWidget* window)
{
    if (const QScreen* screen = window->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

// The frame moved inside area as far as it fits; a frame larger than the
// area keeps its top left corner (and so its title bar) inside.
QPoint Inside(QRect frame, const QRect& area)
{
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame.topLeft();
}

class Fit_When_Shown : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            Fit_On_Screen(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void Fit_On_Screen(QWidget* window)
{
    const QScreen* screen = Screen_Of(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // A minimum size set by hand (a width, say) keeps the layout from
    // setting its own: the window could then be shrunk until its controls
    // overlap. Its content's minimum is the least it may take.
    if (QLayout* layout = window->layout(); layout && layout->sizeConstraint() != QLayout::SetFixedSize) {
        QSize least = window->minimumSize().expandedTo(layout->totalMinimumSize());
        // Wrapped text needs the more height the narrower the window.
        if (layout->hasHeightForWidth())
            least.setHeight(std::max(least.height(), layout->totalHeightForWidth(least.width())));
        window->setMinimumSize(least);
    }
    // The decorations a window manager adds are known only once shown.
    const QSize decorations = window->frameGeometry().size() - window->size();
    const QSize room = area.size() - decorations;
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    const QPoint at = Inside(window->frameGeometry(), area);
    if (at != window->frameGeometry().topLeft())
        window->move(at);
}

void Keep_On_Screen(QWidget* window)
{
    window->installEventFilter(new Fit_When_Shown(window));
}

void Centre_On_Screen(QWidget* window)
{
    Fit_On_Screen(window);
    if (const QScreen* screen = Screen_Of(window)) {
        QRect r = window->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        window->move(Inside(r, screen->availableGeometry()));
    }
}

} // namespace velota
