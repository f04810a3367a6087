#pragma once
// Runs a step against the modal dialog that the next action opens.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace velota::testing {

// Once the event loop of the modal dialog runs, hands the dialog to `step`.
inline void When_Modal_Opens(std::function<void(QWidget*)> step)
{
    QTimer::singleShot(0, [step] {
        QWidget* dialog = QApplication::activeModalWidget();
        step(dialog);
    });
}

} // namespace velota::testing
