#pragma once
// The band at the top of every window: the software code and a description.

#include <QFrame>
#include <QLabel>

namespace velota {

class Title_Panel : public QFrame {
public:
    explicit Title_Panel(QWidget* parent = nullptr);
    QLabel* code() const { return code_; }
    QLabel* description() const { return description_; }

private:
    QLabel* code_;
    QLabel* description_;
};

} // namespace velota
