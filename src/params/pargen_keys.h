#pragma once
// The parameter editor's wheel and point keys. The wheel scrolls the stack
// wherever the pointer is over it, also over a list or a text box, which
// would otherwise take the turn for itself; in an address byte the point key
// moves on to the next byte instead of typing.

#include <QObject>
#include <QStringView>
#include <functional>

class QLineEdit;
class QScrollArea;
class QWidget;

namespace velota {

class Pargen_Keys : public QObject {
public:
    // field: the editor's field of an element name, or null.
    Pargen_Keys(QWidget* window, QScrollArea* stack, std::function<QWidget*(QStringView)> field);

    // A byte of an address row: the point key moves on from it.
    static void Mark_Address_Byte(QLineEdit* edit);
    // Watches the stack and everything in it; call once it is filled.
    void Watch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Point_Key(QWidget* field);
    bool Wheel(QEvent* event);

    QWidget* window_;
    QScrollArea* stack_;
    std::function<QWidget*(QStringView)> field_;
};

} // namespace velota
