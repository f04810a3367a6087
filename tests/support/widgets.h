#pragma once
// Finding, clicking and typing into the controls of a window, as the window
// tests do it: by the names the windows give their controls, with the
// keyboard where a user without a mouse would use it.

#include "support/modal.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace velota::testing {

// The child of that name and type; a missing one fails the test that asked.
template <typename W = QLabel>
W* Named(const QWidget& parent, const QString& name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

template <typename W = QLabel>
W* Named(const QWidget* parent, const QString& name)
{
    return Named<W>(*parent, name);
}

// A left click, by default in the middle of the control.
inline void Click(QWidget* w, QPoint at = QPoint())
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

inline void Click_Named(const QWidget& parent, const char* button)
{
    Click(Named<QPushButton>(parent, QLatin1String(button)));
}

inline void Click_Named(const QWidget* parent, const char* button)
{
    Click_Named(*parent, button);
}

// Replaces the text of a one-line field by typing.
inline void Type_Into(const QWidget* parent, const char* field, const QString& text)
{
    auto* line = Named<QLineEdit>(parent, QLatin1String(field));
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
}

// Picks an entry of a drop-down with the keyboard.
inline void Choose(const QWidget* parent, const char* list, int index)
{
    auto* combo = Named<QComboBox>(parent, QLatin1String(list));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), index) << list;
}

// What has the focus in the window, else the window itself.
inline QWidget* Focus(QWidget* window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}

// Types on whatever has the focus.
inline void Type(QWidget* window, const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(Focus(window), c.toLatin1());
}

inline void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(Focus(window), key, modifiers);
}

// Tab until a control of that name has the focus; false if it never does.
inline bool Tab_To(QWidget* window, const QString& name, int limit = 400)
{
    const auto name_of = [](QWidget* w) { return w ? w->objectName() : QStringLiteral("(none)"); };
    for (int i = 0; i < limit && name_of(Focus(window)) != name; ++i)
        QTest::keyClick(Focus(window), Qt::Key_Tab);
    return name_of(Focus(window)) == name;
}

// Runs step on the next modal dialog; a failed step closes the dialog so
// the test ends instead of waiting on it.
inline void On_Dialog(std::function<void(QWidget*)> step)
{
    When_Modal_Opens([step](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        step(dialog);
        if (dialog->isVisible() && ::testing::Test::HasFailure())
            static_cast<QDialog*>(dialog)->reject();
    });
}

} // namespace velota::testing
