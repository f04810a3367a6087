/*
 * Filters events for the parameter editor's scroll stack. Any wheel turn over the stack or its
 * children scrolls the stack itself. A point typed in a marked address byte moves the focus to the
 * next byte of its chain. Watch installs the filter only on the children that exist at that
 * moment, so it must run after the stack is filled. Fields are looked up by element name through
 * the callback given at construction.
 */
#include "params/pargen_keys.h"

#include "params/pargen_layout.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

namespace velota {
namespace {

// Marks the fields in which the point key moves on instead of typing.
const char* const Address_Byte_Property = "velota_address_byte";

} // namespace

Pargen_Keys::Pargen_Keys(QWidget* window, QScrollArea* stack, std::function<QWidget*(QStringView)> field)
    : QObject(window)
    , window_(window)
    , stack_(stack)
    , field_(std::move(field))
{
}

void Pargen_Keys::Mark_Address_Byte(QLineEdit* edit)
{
    edit->setProperty(Address_Byte_Property, true);
}

void Pargen_Keys::Watch()
{
    stack_->viewport()->installEventFilter(this);
    for (QWidget* w : stack_->widget()->findChildren<QWidget*>())
        w->installEventFilter(this);
    stack_->widget()->installEventFilter(this);
}

bool Pargen_Keys::Point_Key(QWidget* field)
{
    // mid(2) drops the first two characters of the object name to get the element name that the
    // address chains use.
    const QString successor = Address_Successor(QStringView(field->objectName()).mid(2));
    // The last byte of a chain, and any unknown name, has no successor; the point is still
    // consumed so it is never typed.
    if (successor.isEmpty())
        return true;
    QWidget* next = field_(successor);
    // Only a field the user could click takes the focus: shown, enabled,
    // and in an unfolded, enabled panel.
    if (next && next->isVisibleTo(window_) && next->isEnabled())
        next->setFocus(Qt::TabFocusReason);
    return true;
}

bool Pargen_Keys::Wheel(QEvent* event)
{
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // Scrolls by single steps, as many as the system's wheel lines, whatever the size of the turn.
    // For example, with 3 lines a turn upward triggers three SliderSingleStepSub actions.
    const int lines = QGuiApplication::styleHints()->wheelScrollLines();
    const int turn = wheel->angleDelta().y();
    // A purely horizontal turn has y 0 and is consumed without scrolling.
    if (turn == 0)
        return true;
    QScrollBar* bar = stack_->verticalScrollBar();
    for (int i = 0; i < lines; ++i)
        bar->triggerAction(turn > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    return true;
}

bool Pargen_Keys::eventFilter(QObject* watched, QEvent* event)
{
    // Every wheel event is consumed here, so a list or text box under the pointer never changes
    // its value by the wheel.
    if (event->type() == QEvent::Wheel)
        return Wheel(event);
    if (event->type() == QEvent::KeyPress && watched->property(Address_Byte_Property).toBool()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String("."))
            return Point_Key(static_cast<QWidget*>(watched));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velota
