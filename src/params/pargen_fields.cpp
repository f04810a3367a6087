/*
 * Moves values between a ParGen and the editor's widgets in both directions. Fill writes each
 * value into its widget, and Values reads every widget back into a fresh ParGen. Each direction is
 * one expansion of the field list. Text fields go through overloads chosen by widget type, so the
 * one macro serves both line edits and memos.
 */
#include "params/pargen_fields.h"

#include <QTextDocument>

namespace velota {
namespace {

void Set_Text(QLineEdit* edit, const QString& value) { edit->setText(value); }
void Set_Text(QPlainTextEdit* memo, const QString& value) { memo->setPlainText(value); }
QString Text_Of(const QLineEdit* edit) { return edit->text(); }
QString Text_Of(const QPlainTextEdit* memo) { return Memo_Text(memo); }

} // namespace

QString Memo_Text(const QPlainTextEdit* memo)
{
    QString text = memo->document()->toRawText();
    // toRawText keeps no-break spaces as typed but gives each line break as a paragraph separator,
    // so separators become "\n" here.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void Pargen_Fields::Fill(const ParGen& p)
{
#define VELOTA_TEXT(name, no_file, missing) Set_Text(name, p.name);
#define VELOTA_SWITCH(name) name->setChecked(p.name);
#define VELOTA_INDEX(name, entries, def, unreadable) name->setCurrentIndex(p.name);
// An auth type not in Gsm_Auth_Types gives indexOf -1, which leaves the combo with no current
// item.
#define VELOTA_ENTRY(name) name->setCurrentIndex(int(Gsm_Auth_Types.indexOf(p.name)));
    VELOTA_PARGEN_FIELDS(VELOTA_TEXT, VELOTA_SWITCH, VELOTA_SWITCH, VELOTA_INDEX, VELOTA_ENTRY)
#undef VELOTA_TEXT
#undef VELOTA_SWITCH
#undef VELOTA_INDEX
#undef VELOTA_ENTRY
}

ParGen Pargen_Fields::Values() const
{
    ParGen p;
#define VELOTA_TEXT(name, no_file, missing) p.name = Text_Of(name);
#define VELOTA_SWITCH(name) p.name = name->isChecked();
#define VELOTA_INDEX(name, entries, def, unreadable) p.name = name->currentIndex();
// Stores the entry's text rather than its position, so Fill can find it again by value.
#define VELOTA_ENTRY(name) p.name = name->currentText();
    VELOTA_PARGEN_FIELDS(VELOTA_TEXT, VELOTA_SWITCH, VELOTA_SWITCH, VELOTA_INDEX, VELOTA_ENTRY)
#undef VELOTA_TEXT
#undef VELOTA_SWITCH
#undef VELOTA_INDEX
#undef VELOTA_ENTRY
    return p;
}

} // namespace velota
