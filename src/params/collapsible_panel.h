#pragma once
// A panel with a caption bar that folds its contents away. A disabled panel
// cannot be unfolded by the user, since its caption bar is disabled with it.

#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace velota {

class Collapsible_Panel : public QWidget {
    Q_OBJECT
public:
    explicit Collapsible_Panel(QWidget* parent = nullptr);

    void Set_Caption(const QString& caption);
    QString Caption() const;

    bool Expanded() const;
    void Set_Expanded(bool expanded);

    // Where the rows go; they are packed from the top.
    QVBoxLayout* Body_Layout() const { return body_layout_; }
    QToolButton* Caption_Bar() const { return bar_; }

signals:
    // The user folded or unfolded the panel with its caption bar.
    void Expanded_By_User(bool expanded);

private:
    QToolButton* bar_;
    QWidget* body_;
    QVBoxLayout* body_layout_;
};

} // namespace velota
