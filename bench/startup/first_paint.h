#pragma once
// Ends the process once a window has painted for the first time: the end
// point of a start-up measurement. Ending at once leaves teardown, which
// users never wait for, out of the figure.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

class Exit_After_First_Paint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // After this event the children paint in the same pass; the queued
        // exit runs once the whole window is on its backing store.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

inline void Exit_After_First_Paint_Of(QWidget& window)
{
    window.installEventFilter(new Exit_After_First_Paint(&window));
}
