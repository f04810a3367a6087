#include "common/keyboard_access.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>

namespace velota {
namespace {

// What a label shows, as plain text without mnemonic marks.
QString Caption_Of(const QLabel* label)
{
    QString text = label->text();
    if (Qt::mightBeRichText(text)) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

bool Is_Control(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

QWidget* Widget_At(QLayoutItem* item)
{
    return item ? item->widget() : nullptr;
}

// The layout that holds w directly, searched from layout down.
QLayout* Holder(QLayout* layout, QWidget* w)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(w) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* found = Holder(layout->itemAt(i)->layout(), w))
            return found;
    }
    return nullptr;
}

// The items that share w's line: its row in a grid or form, else its box.
QList<QWidget*> Line_Of(QLayout* holder, QWidget* w)
{
    QList<QWidget*> line;
    if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
        int row, column, rows, columns;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (QWidget* x = Widget_At(grid->itemAtPosition(row, c)); x && !line.contains(x))
                line.append(x);
        }
        return line;
    }
    if (auto* form = qobject_cast<QFormLayout*>(holder)) {
        if (QWidget* label = form->labelForField(w))
            line.append(label);
        line.append(w);
        return line;
    }
    for (int i = 0; i < holder->count(); ++i) {
        if (QWidget* x = Widget_At(holder->itemAt(i)))
            line.append(x);
    }
    return line;
}

// The caption label nearest before w on its line; with several controls
// after that label, w's place among them.
QString Line_Caption(QWidget* w)
{
    QWidget* parent = w->parentWidget();
    QLayout* holder = parent ? Holder(parent->layout(), w) : nullptr;
    if (!holder)
        return QString();
    const QList<QWidget*> line = Line_Of(holder, w);
    const int at = line.indexOf(w);
    for (int i = at - 1; i >= 0; --i) {
        const auto* label = qobject_cast<const QLabel*>(line[i]);
        if (!label || Caption_Of(label).isEmpty() || Caption_Of(label) == QLatin1String("."))
            continue;
        QList<QWidget*> controls;
        for (int j = i + 1; j < line.size(); ++j) {
            if (Is_Control(line[j]))
                controls.append(line[j]);
        }
        const QString caption = Caption_Of(label);
        return controls.size() > 1 ? caption + QLatin1Char(' ') + QString::number(controls.indexOf(w) + 1) : caption;
    }
    return QString();
}

// The title of the tab page or group that w fills.
QString Page_Title(QWidget* w)
{
    for (QWidget* child = w, *p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
        if (auto* box = qobject_cast<QGroupBox*>(p); box && !box->title().isEmpty())
            return box->title().remove(QLatin1Char('&'));
        if (auto* stack = qobject_cast<QStackedWidget*>(p)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                const int index = tabs->indexOf(child);
                if (index >= 0)
                    return tabs->tabText(index).remove(QLatin1Char('&'));
            }
        }
    }
    return QString();
}

// What sets w apart from a control of the same caption elsewhere in its
// window: the title of the nearest group, page or named section around it.
QString Context_Of(QWidget* w)
{
    const QWidget* top = w->window();
    for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (Is_Control(p))
            continue;
        // A part of a row (the column of a text box and its Load button):
        // the row's caption.
        QLayout* holder = p->parentWidget() ? Holder(p->parentWidget()->layout(), p) : nullptr;
        const auto* box_layout = qobject_cast<QBoxLayout*>(holder);
        const bool row = holder && (!box_layout || box_layout->direction() == QBoxLayout::LeftToRight
                                       || box_layout->direction() == QBoxLayout::RightToLeft);
        if (row) {
            if (const QString caption = Line_Caption(p); !caption.isEmpty())
                return caption;
        }
        if (auto* box = qobject_cast<QGroupBox*>(p); box && !box->title().isEmpty())
            return box->title().remove(QLatin1Char('&')).simplified();
        if (!p->accessibleName().isEmpty())
            return p->accessibleName().simplified();
    }
    return Page_Title(w).simplified();
}

QString Name_For(QWidget* w)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = button->text().remove(QLatin1Char('&')).simplified();
        return text.isEmpty() ? button->toolTip() : text;
    }
    for (QString name : {Line_Caption(w), Page_Title(w), w->toolTip()}) {
        if (!name.isEmpty())
            return name;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->placeholderText();
    // The body of a window without a caption of its own (a text box filling
    // the window, a scrolled stack) is named after the window.
    if (qobject_cast<QAbstractScrollArea*>(w))
        return w->window()->windowTitle();
    return QString();
}

// Presses button on Return or Enter in the watched widget, with the control
// key held or not, as asked.
class Enter_Presses : public QObject {
public:
    Enter_Presses(QAbstractButton* button, bool with_control, QObject* parent)
        : QObject(parent)
        , button_(button)
        , with_control_(with_control)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (bool(key->modifiers() & Qt::ControlModifier) != with_control_)
            return false;
        if (button_->isEnabled())
            button_->click();
        return true;
    }

private:
    QAbstractButton* button_;
    bool with_control_;
};

// Return, Enter or Space on a focused link label opens its first link.
class Link_Keys : public QObject {
public:
    explicit Link_Keys(QLabel* label)
        : QObject(label)
        , label_(label)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
            return false;
        static const QRegularExpression href(QStringLiteral("href\\s*=\\s*[\"']([^\"']*)[\"']"));
        const QRegularExpressionMatch link = href.match(label_->text());
        if (!link.hasMatch())
            return false;
        emit label_->linkActivated(link.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")));
        return true;
    }

private:
    QLabel* label_;
};

} // namespace

void Name_Controls(QWidget* root)
{
    QHash<QString, QList<QWidget*>> named;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // A label is named by its own text already; a viewport or a scroll
        // bar is part of its owner.
        if (!Is_Control(w))
            continue;
        const QString name = Name_For(w);
        if (name.isEmpty())
            continue;
        w->setAccessibleName(name);
        named[name].append(w);
    }
    // Two controls of one caption (a user name for the broker and one for
    // the mobile network) are told apart by the section each stands in.
    for (auto same = named.cbegin(); same != named.cend(); ++same) {
        if (same.value().size() < 2)
            continue;
        for (QWidget* w : same.value()) {
            const QString context = Context_Of(w);
            if (!context.isEmpty() && context != same.key())
                w->setAccessibleName(same.key() + QStringLiteral(", ") + context);
        }
    }
}

void Enter_Presses_When_Focused(QAbstractButton* button)
{
    // One watcher a button: a second would press it twice.
    static const char* const watched = "velota_enter_presses";
    if (button->property(watched).toBool())
        return;
    button->setProperty(watched, true);
    button->installEventFilter(new Enter_Presses(button, false, button));
}

void Enter_Presses_Focused_Buttons(QWidget* root)
{
    for (QPushButton* button : root->findChildren<QPushButton*>())
        Enter_Presses_When_Focused(button);
}

void Link_Reached_By_Tab(QLabel* label)
{
    // The label's own keyboard links keep Tab inside the label, going from
    // link to link and round again; the label as a whole takes the focus
    // instead, and its frame shows it.
    label->setFocusPolicy(Qt::StrongFocus);
    label->setStyleSheet(QStringLiteral("QLabel { border: 2px solid transparent; border-radius: 3px; }"
                                        "QLabel:focus { border-color: palette(highlight); }"));
    label->installEventFilter(new Link_Keys(label));
}

void Ctrl_Return_Presses(QWidget* field, QAbstractButton* button)
{
    field->installEventFilter(new Enter_Presses(button, true, field));
}

} // namespace velota
