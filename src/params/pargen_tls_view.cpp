/*
 * Builds and drives the editor's three TLS text rows: server certificate, client certificate and
 * client key. Attach wraps each memo with a load button, a facts label and a warnings label. Watch
 * then connects the three memos and the key password field to Update. Update reruns the check on
 * all three texts together and refreshes all six labels. Loading a file only sets a memo's text,
 * and that memo's textChanged connection then runs the check.
 */
#include "params/pargen_tls_view.h"

#include "commission/tls_check.h"
#include "common/prompts.h"
#include "common/read_file.h"
#include "params/pargen_fields.h"
#include "lang/message_table.h"
#include "params/params_messages.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velota {
namespace {

// The order fixes the slot index: 0 server certificate, 1 client certificate, 2 client key. This
// matches the report fields in Update.
const char* const Tls_Text_Fields[3] = {
    Key_Name(PG_Key::TLS_Server_Auth_Certificate),
    Key_Name(PG_Key::TLS_Client_Auth_Certificate),
    Key_Name(PG_Key::TLS_Client_Auth_Key)};

} // namespace

Tls_Presenter::Tls_Presenter(QWidget* window)
    : QObject(window)
    , window_(window)
{
}

// The field's slot in Tls_Text_Fields, or -1 for any other field name.
int Tls_Presenter::Index_Of(QStringView field)
{
    for (int i = 0; i < 3; ++i) {
        if (field == QLatin1StringView(Tls_Text_Fields[i]))
            return i;
    }
    return -1;
}

QWidget* Tls_Presenter::Attach(int index, QPlainTextEdit* memo, const QString& field, QWidget* row)
{
    // The memo is reparented into a new column, which the caller then places in the row in its
    // stead.
    auto* column = new QWidget(row);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    memo->setParent(column);
    stack->addWidget(memo);
    auto* load = new QPushButton(Msg(Msg_PG_Load_From_File), column);
    load->setObjectName(QStringLiteral("Btn_Load_") + field);
    load->setAutoDefault(false);
    auto* load_row = new QHBoxLayout;
    load_row->addWidget(load);
    load_row->addStretch(1);
    stack->addLayout(load_row);
    auto* facts = new QLabel(column);
    facts->setObjectName(QStringLiteral("L_Facts_") + field);
    facts->setWordWrap(true);
    facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* warnings = new QLabel(column);
    warnings->setObjectName(QStringLiteral("L_Warnings_") + field);
    warnings->setWordWrap(true);
    warnings->setStyleSheet(QStringLiteral("color: #b00020;"));
    stack->addWidget(facts);
    stack->addWidget(warnings);
    // Both labels start hidden; Update shows each one only when it has text.
    facts->hide();
    warnings->hide();
    texts_[index] = memo;
    facts_[index] = facts;
    warnings_[index] = warnings;
    // The lambda captures the slot index, not the widgets. A cancelled dialog gives an empty path,
    // and nothing is loaded.
    connect(load, &QPushButton::clicked, this, [this, index] {
        const QString path = QFileDialog::getOpenFileName(window_, Msg(Msg_PG_Load_From_File_Title), QString(),
            Msg(Msg_PG_Pem_Files));
        if (!path.isEmpty())
            Load_Pem_File(index, path);
    });
    return column;
}

void Tls_Presenter::Watch(QLineEdit* key_password)
{
    key_password_ = key_password;
    // Reads all three slots, so Attach must have filled each slot before this call.
    for (QPlainTextEdit* memo : texts_)
        connect(memo, &QPlainTextEdit::textChanged, this, &Tls_Presenter::Update);
    connect(key_password_, &QLineEdit::textChanged, this, &Tls_Presenter::Update);
}

void Tls_Presenter::Update()
{
    // Takes the current UTC time on every run, so date warnings are judged afresh whenever any
    // text or the password changes.
    const Tls_Report report = Check_Tls_Texts(Memo_Text(texts_[0]), Memo_Text(texts_[1]), Memo_Text(texts_[2]),
        key_password_->text(), QDateTime::currentDateTimeUtc());
    const Tls_Field_Report* fields[3] = {&report.Server_Cert, &report.Client_Cert, &report.Client_Key};
    for (int i = 0; i < 3; ++i) {
        facts_[i]->setText(fields[i]->Facts.join(QLatin1Char('\n')));
        facts_[i]->setVisible(!fields[i]->Facts.isEmpty());
        QStringList lines;
        for (const QString& w : fields[i]->Warnings)
            lines << Msg(Msg_PG_Tls_Warning).arg(w);
        warnings_[i]->setText(lines.join(QLatin1Char('\n')));
        warnings_[i]->setVisible(!lines.isEmpty());
    }
}

bool Tls_Presenter::Load_Pem_File(int index, const QString& path)
{
    const File_Read read = Read_Regular_File(path, Max_Pem_File_Size);
    if (!read.Ok()) {
        // A missing file gets its own message naming the path; any other read failure shows the
        // reader's own error text.
        Show_Error(read.Status == Read_Status::Missing ? Msg(Msg_PG_No_Such_File).arg(path) : read.Error);
        return false;
    }
    QString text;
    QString error;
    if (!Pem_File_Text(read.Bytes, text, &error)) {
        Show_Error(QStringLiteral("%1: %2").arg(path, error));
        return false;
    }
    // Once Watch has run, this text change triggers Update through textChanged.
    texts_[index]->setPlainText(text);
    return true;
}

} // namespace velota
