#pragma once
// Secrets (passwords, the PIN) are masked until the user asks to see them,
// with a show button beside each field. Only the display changes: the field
// keeps the text as typed or stored.

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace velota {

// A checkable button that shows the field's text while it is down.
QToolButton* Add_Show_Button(QLineEdit* field);

// A several-line secret. While masked, a password field stands in for the
// text box and edits it; a text holding line breaks cannot be edited there
// and must be shown first. The text box stays the field that holds the value.
class Secret_Memo : public QWidget {
    Q_OBJECT
public:
    Secret_Memo(QPlainTextEdit* memo, QWidget* parent);

    QLineEdit* Masked() const { return masked_; }
    QToolButton* Show_Button() const { return show_; }
    void Set_Lang(const QString& caption);

private:
    void Show_Text(bool shown);
    void From_Memo();

    QPlainTextEdit* memo_;
    QLineEdit* masked_;
    QToolButton* show_;
};

// A show button's text, tooltip and name in the current language; caption
// is the field's, so each button's name says which secret it shows. Call it
// after any pass that names controls from their text.
void Set_Show_Button_Texts(QToolButton* button, const QString& caption);

} // namespace velota
