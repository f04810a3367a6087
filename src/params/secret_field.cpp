/*
 * Masks secret fields behind a checkable show button. Add_Show_Button switches a single-line edit
 * to password echo and flips the echo mode as its button toggles. Secret_Memo wraps a
 * QPlainTextEdit, which keeps holding the value, together with a password QLineEdit: From_Memo
 * copies the memo's text into the masked box after every memo change, the masked box's own edits
 * are written back with setPlainText, and Show_Text swaps which of the two is visible.
 * Set_Show_Button_Texts gives a button its caption, tooltip and an accessible name built from the
 * field's caption.
 */
#include "params/secret_field.h"

#include "lang/message_table.h"
#include "params/pargen_fields.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace velota {
namespace {

// Message numbers read through Msg: the show button's caption, its accessible name and its
// tooltip, then the masked box's tooltip for a text with line breaks.
inline constexpr int Msg_Show_Secret_Caption = 5574;
inline constexpr int Msg_Show_Secret_Name = 5575;
inline constexpr int Msg_Show_Secret_Hint = 5576;
inline constexpr int Msg_Secret_Has_Line_Breaks = 5577;

// The object name "Btn_Show_" plus the field name is how TFParGen::Set_Lang finds the button
// again. Until that call gives the real caption, the texts are set with an empty one.
QToolButton* Make_Show_Button(QWidget* parent, const QString& field_name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("Btn_Show_") + field_name);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::StrongFocus);
    Set_Show_Button_Texts(button, QString());
    return button;
}

// Everything after the first underscore: "E_WiFi_PWD" gives "WiFi_PWD". A name with no underscore
// gives indexOf -1, so mid(0) returns the whole name.
QString Field_Name(const QWidget* field)
{
    // E_WiFi_PWD, RE_MQTT_Password: the element's name after the prefix.
    const QString name = field->objectName();
    return name.mid(name.indexOf(QLatin1Char('_')) + 1);
}

} // namespace

void Set_Show_Button_Texts(QToolButton* button, const QString& caption)
{
    button->setText(Msg(Msg_Show_Secret_Caption));
    button->setAccessibleName(Msg(Msg_Show_Secret_Name).arg(caption));
    button->setToolTip(Msg(Msg_Show_Secret_Hint));
}

// The button is created under the field's parent but not added to any layout, so the caller has to
// place it. The lambda uses the field as its context, so the connection ends when the field is
// destroyed.
QToolButton* Add_Show_Button(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    QToolButton* button = Make_Show_Button(field->parentWidget(), Field_Name(field));
    QObject::connect(button, &QToolButton::toggled, field, [field](bool shown) {
        field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    return button;
}

// The memo is reparented into this holder and stacked over the masked box, with the button aligned
// to the top on the right. The signals are connected before From_Memo runs, so the memo's existing
// text reaches the masked box. Show_Text(false) then starts the holder masked.
Secret_Memo::Secret_Memo(QPlainTextEdit* memo, QWidget* parent)
    : QWidget(parent)
    , memo_(memo)
    , masked_(new QLineEdit(this))
    , show_(Make_Show_Button(this, Field_Name(memo)))
{
    setObjectName(QStringLiteral("Secret_") + Field_Name(memo));
    masked_->setObjectName(QStringLiteral("E_") + Field_Name(memo) + QStringLiteral("_Masked"));
    masked_->setEchoMode(QLineEdit::Password);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    memo_->setParent(this);
    column->addWidget(memo_);
    column->addWidget(masked_);
    line->addLayout(column, 1);
    line->addWidget(show_, 0, Qt::AlignTop);

    connect(memo_, &QPlainTextEdit::textChanged, this, &Secret_Memo::From_Memo);
    // textEdited fires only on the user's edits, not on the setText in From_Memo, so the copy back
    // to the memo cannot loop. setPlainText then raises textChanged, and From_Memo finds both
    // texts equal.
    connect(masked_, &QLineEdit::textEdited, memo_, [this](const QString& text) { memo_->setPlainText(text); });
    connect(show_, &QToolButton::toggled, this, &Secret_Memo::Show_Text);
    From_Memo();
    Show_Text(false);
}

void Secret_Memo::Set_Lang(const QString& caption)
{
    Set_Show_Button_Texts(show_, caption);
    // Nested here, neither finds the row's caption by itself.
    memo_->setAccessibleName(caption);
    masked_->setAccessibleName(caption);
    From_Memo();
}

void Secret_Memo::Show_Text(bool shown)
{
    // The focus is read before the visibility changes, because hiding the focused box would move
    // the focus elsewhere.
    const bool had_focus = memo_->hasFocus() || masked_->hasFocus();
    memo_->setVisible(shown);
    masked_->setVisible(!shown);
    if (had_focus)
        (shown ? static_cast<QWidget*>(memo_) : masked_)->setFocus();
    // Focus given to the field while masked goes to its stand-in. The proxy
    // sits on the hidden box, not on this holder, which Tab would otherwise
    // pass through back into the middle of the window.
    memo_->setFocusProxy(shown ? nullptr : masked_);
}

void Secret_Memo::From_Memo()
{
    const QString text = Memo_Text(memo_);
    // Typing in the stand-in must not lose the line breaks it cannot hold.
    const bool several_lines = text.contains(QLatin1Char('\n'));
    // The comparison stops the echo from the masked box's own edit from calling setText again,
    // which would reset the box while the user types.
    if (masked_->text() != text)
        masked_->setText(text);
    masked_->setReadOnly(several_lines);
    // With a single line, the tooltip is the memo's own, so the hint set on the memo still shows
    // while it is hidden.
    masked_->setToolTip(several_lines ? Msg(Msg_Secret_Has_Line_Breaks) : memo_->toolTip());
}

} // namespace velota
