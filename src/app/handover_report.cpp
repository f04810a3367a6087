/*
 * Gathers a project's panel settings, topic tables, certificate facts and compiled bank figures
 * into a Report_Content, then renders that as one HTML document. Collect_Report reads the
 * parameter and topic files first and stops on any read error before building a section. Panels
 * follow the row shapes, tables follow the topic schema, certificates come from Check_Tls_Texts
 * and banks from an in-memory compile. Report_Html escapes every caption, header and cell.
 * Write_Report chooses HTML or PDF by the output name's suffix and saves through
 * Save_File_Atomically.
 */
#include "app/handover_report.h"

#include "app/report_messages.h"
#include "commission/bank2_budget.h"
#include "common/safe_save.h"
#include "common/shown_text.h"
#include "image/compile_image.h"
#include "lang/message_table.h"
#include "online/tls_read.h"
#include "params/pargen_layout.h"
#include "params/pargen_rows.h"
#include "project/pargen_file.h"
#include "project/project_layout.h"
#include "project/secret_keys.h"
#include "project/topic_file.h"
#include "project/topic_schema.h"
#include "project/update_history.h"
#include "state/run_state.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocale>

namespace velota {
namespace {

QString Set_Text(bool set) { return Msg(set ? Msg_Report_Set : Msg_Report_Not_Set); }

// A text from a project file as it stands, unless it holds what could hide
// or disguise its content: then escaped and quoted as dump shows it.
QString Visible(const QString& text)
{
    const QString shown = Shown_Text(text);
    // A length of exactly two more means only the quotes were added and nothing was escaped: "abc"
    // becomes a 5-character shown text, 3 + 2, so the bare text is kept.
    return shown.size() == text.size() + 2 ? text : shown;
}

QString Caption_Of(const Row_Shape& shape)
{
    // A nonzero caption is a message number; otherwise the fixed Latin-1 text is used. Trimming
    // lets a caption of blanks count as empty in Panels_Of.
    return (shape.caption ? Msg(shape.caption) : QString::fromLatin1(shape.fixed)).trimmed();
}

QList<PG_Key> Keys_Of(PG_Row row)
{
    QList<PG_Key> keys;
    // Every key index is scanned, and matching keys are kept in key order; a row that no key maps
    // to gives an empty list.
    for (int k = 0; k < ParGen_Field_Count; ++k) {
        if (Key_Row(PG_Key(k)) == row)
            keys << PG_Key(k);
    }
    return keys;
}

QString Switch_Text(const ParGen& values, PG_Key key)
{
    // Only the saved text "1" is checked; any other text, empty included, shows "[ ]".
    return Saved_Text(values, key) == QLatin1String("1") ? QStringLiteral("[x]") : QStringLiteral("[ ]");
}

QString Address_Text(const ParGen& values, const QList<PG_Key>& keys)
{
    QStringList bytes;
    for (PG_Key key : keys) {
        if (Key_Info(key).Kind == PG_Kind::TEXT)
            bytes << Visible(Saved_Text(values, key));
    }
    return bytes.join(QLatin1Char('.'));
}

bool Is_Certificate(PG_Key key)
{
    return key == PG_Key::TLS_Server_Auth_Certificate || key == PG_Key::TLS_Client_Auth_Certificate;
}

QString Row_Value(const ParGen& values, const Row_Shape& shape)
{
    const QList<PG_Key> keys = Keys_Of(shape.row);
    // A row with no key has no value.
    if (keys.isEmpty())
        return QString();
    const PG_Key key = keys.first();
    const QString text = Saved_Text(values, key);
    switch (shape.kind) {
    case Kind::Address:
        return Address_Text(values, keys);
    case Kind::Gateway: {
        PG_Key on = key;
        for (PG_Key k : keys) {
            if (Key_Info(k).Kind != PG_Kind::TEXT)
                on = k;
        }
        return Switch_Text(values, on) + QLatin1Char(' ') + Address_Text(values, keys);
    }
    case Kind::Switch:
        return Switch_Text(values, key);
    case Kind::List: {
        bool ok = false;
        const int index = text.toInt(&ok);
        // Names from shape.entries come first and then from the message table: index 2 with no
        // entries and entry_count 4 gives Msg(first_entry + 2). A non-INDEX key, an unreadable
        // number or an index out of range shows the saved text itself.
        if (Key_Info(key).Kind == PG_Kind::INDEX && ok && index >= 0) {
            if (index < shape.entries.size())
                return shape.entries[index].trimmed();
            if (index < shape.entry_count)
                return Msg(shape.first_entry + index).trimmed();
        }
        return Visible(text);
    }
    case Kind::Edit:
    case Kind::Memo:
    case Kind::Heading:
        // These kinds fall through to the plain value below.
        break;
    }
    // Certificates are shown in full in their own section.
    if (Is_Secret_Key(key) || Is_Certificate(key))
        return Set_Text(!text.isEmpty());
    return Visible(text);
}

QList<Report_Section> Panels_Of(const ParGen& values)
{
    QList<Report_Section> panels;
    // One section per panel, in panel order, even when no row lands in it.
    for (int p = 0; p < PG_Panel_Count; ++p)
        panels.append({Msg(PG_Panel_Caption_Messages[p]).trimmed(), {}});
    const Row_Shape* shapes = Row_Shapes();
    for (int r = 0; r < PG_Row_Count; ++r) {
        const Row_Shape& shape = shapes[r];
        // Headings hold no value; rows without a caption are the ones the
        // editor never shows in this product.
        const QString caption = Caption_Of(shape);
        if (shape.kind == Kind::Heading || caption.isEmpty())
            continue;
        // Row_Panel counts panels from 1, hence the minus one.
        panels[Row_Panel(shape.row) - 1].Lines.append({caption, Row_Value(values, shape)});
    }
    return panels;
}

template <typename Row>
Report_Table Table_Of(Topic_Table table, int caption, const QList<Row>& rows)
{
    // The first column is always the row number, before any schema header.
    Report_Table out{Msg(caption), {Msg(Msg_Report_Row)}, {}};
    const QList<Topic_Attribute>& schema = Topic_Schema(table);
    for (const Topic_Attribute& a : schema) {
        if (a.Shown)
            out.Headers << Msg(a.Header).trimmed();
    }
    // Only the rows Saved_Row_Count allows are listed. Cells skip the same hidden attributes as
    // the headers so columns stay aligned, and fields.value gives an empty cell when a row has
    // fewer fields.
    const int count = Saved_Row_Count(rows);
    for (int r = 0; r < count; ++r) {
        const QStringList fields = Row_Fields(rows[r]);
        QStringList cells{QString::number(r + 1)};
        for (qsizetype i = 0; i < schema.size(); ++i) {
            if (schema[i].Shown)
                cells << Visible(fields.value(i));
        }
        out.Rows << cells;
    }
    return out;
}

// "AB:CD:..." of each PEM certificate block in the text.
QStringList Fingerprints(const QString& pem)
{
    QStringList prints;
    const QLatin1String begin("-----BEGIN CERTIFICATE-----");
    const QLatin1String end("-----END CERTIFICATE-----");
    // After each block the search resumes past its end marker; a begin without an end stops the
    // scan, so that block gets no fingerprint.
    for (qsizetype at = pem.indexOf(begin); at >= 0; at = pem.indexOf(begin, at)) {
        const qsizetype stop = pem.indexOf(end, at);
        if (stop < 0)
            break;
        const QByteArray der = QByteArray::fromBase64(pem.mid(at + begin.size(), stop - at - begin.size()).toLatin1());
        const QByteArray hash = QCryptographicHash::hash(der, QCryptographicHash::Sha256);
        // SHA-256 of the decoded DER gives 32 bytes, shown as 32 uppercase hex pairs joined by
        // colons.
        prints << QString::fromLatin1(hash.toHex(':').toUpper());
        at = stop + end.size();
    }
    return prints;
}

QString Certificate_Text(const QString& pem, const Tls_Field_Report& report)
{
    // An empty text shows only "not set", with no facts or warnings.
    if (pem.isEmpty())
        return Set_Text(false);
    // Lines run in this order: facts, then one fingerprint per block, then warnings.
    QStringList lines = report.Facts;
    for (const QString& print : Fingerprints(pem))
        lines << Msg(Msg_Report_Fingerprint) + QStringLiteral(": ") + print;
    lines << report.Warnings;
    return lines.join(QLatin1Char('\n'));
}

QString Caption_Of_Key(PG_Key key)
{
    const Row_Shape* shapes = Row_Shapes();
    for (int r = 0; r < PG_Row_Count; ++r) {
        // The first row shape whose row holds the key gives the caption; a key with no shown row
        // falls back to its own name.
        if (shapes[r].row == Key_Row(key))
            return Caption_Of(shapes[r]);
    }
    return QLatin1String(Key_Name(key));
}

Report_Section Certificates_Of(const ParGen& values, const QDateTime& now)
{
    // The same now as the heading's date is passed to the TLS check.
    const Tls_Report tls = Check_Tls_Texts(values.TLS_Server_Auth_Certificate, values.TLS_Client_Auth_Certificate,
        values.TLS_Client_Auth_Key, values.TLS_Client_Auth_Key_Password, now);
    Report_Section section{Msg(Msg_Report_Certificates), {}};
    section.Lines.append({Caption_Of_Key(PG_Key::TLS_Server_Auth_Certificate),
        Certificate_Text(values.TLS_Server_Auth_Certificate, tls.Server_Cert)});
    section.Lines.append({Caption_Of_Key(PG_Key::TLS_Client_Auth_Certificate),
        Certificate_Text(values.TLS_Client_Auth_Certificate, tls.Client_Cert)});
    // The key: its type and size only.
    QStringList key = tls.Client_Key.Facts;
    key << tls.Client_Key.Warnings;
    section.Lines.append({Caption_Of_Key(PG_Key::TLS_Client_Auth_Key),
        values.TLS_Client_Auth_Key.isEmpty() ? Set_Text(false) : key.join(QLatin1Char('\n'))});
    return section;
}

QString Bank_Figure(const QByteArray& bank)
{
    // The size is written with the current locale's digit grouping, and the hash is lowercase hex
    // SHA-256 of the whole bank.
    return Msg(Msg_Report_Bank_Figure)
        .arg(QLocale().toString(bank.size()),
            QString::fromLatin1(QCryptographicHash::hash(bank, QCryptographicHash::Sha256).toHex()));
}

Report_Section Banks_Of(const Project_Sources& sources)
{
    Report_Section section{Msg(Msg_Report_Banks), {}};
    const Compile_Result result = Compile_Image(sources);
    // A failed compile leaves one line with no caption and the compile error, and no bank figures.
    if (!result.Ok()) {
        section.Lines.append({QString(), result.Error});
        return section;
    }
    section.Lines.append({Bank1_File_Name, Bank_Figure(result.Images.Bank1)});
    section.Lines.append({Bank2_File_Name, Bank_Figure(result.Images.Bank2)});
    Bank2_Budget budget;
    QString error;
    // The budget line is added only when measuring succeeds; its error is not shown.
    if (Measure_Bank2(sources, budget, &error))
        section.Lines.append({QString(), Budget_Lines(budget).join(QLatin1Char('\n'))});
    return section;
}

QString Html_Text(const QString& text)
{
    // Escaping comes first, so the inserted <br> tags are not escaped themselves.
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

void Html_Lines(QString& html, const QList<Report_Line>& lines)
{
    html += QLatin1String("<table class=\"lines\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">\n");
    for (const Report_Line& line : lines)
        html += QStringLiteral("<tr><td class=\"caption\">%1</td><td>%2</td></tr>\n")
                    .arg(Html_Text(line.Caption), Html_Text(line.Value));
    html += QLatin1String("</table>\n");
}

void Html_Section(QString& html, const Report_Section& section)
{
    html += QStringLiteral("<h2>%1</h2>\n").arg(Html_Text(section.Caption));
    Html_Lines(html, section.Lines);
}

} // namespace

bool Collect_Report(const QString& project_path, const QDateTime& now, Report_Content& content, QString* error)
{
    // Reset first, so a failed collect leaves no content from an earlier call.
    content = Report_Content{};
    const Project_Layout layout(project_path);
    Project_Sources sources;
    if (!QFileInfo(project_path).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(project_path);
        return false;
    }
    if (!Read_Project_Sources({layout.ParGen_File(), layout.Topic_File()}, sources, error))
        return false;
    QString read_error;
    // A project without a parameter source reports default values; topics are read only when the
    // parameters parsed cleanly.
    const ParGen values = sources.ParGen ? Read_ParGen_Bytes(*sources.ParGen, layout.ParGen_File(), &read_error) : ParGen{};
    Topic_Tables tables;
    if (read_error.isEmpty() && sources.Topics)
        Load_Topic_Tables_Bytes(*sources.Topics, layout.Topic_File(), tables, &read_error);
    if (!read_error.isEmpty()) {
        if (error)
            *error = read_error;
        return false;
    }

    // The last sent update gives the device address shown in the heading.
    const QList<Sent_Update> sent = Sent_Updates(project_path);
    content.Heading = {
        {Msg(Msg_Report_Project), QFileInfo(project_path).fileName()},
        {Msg(Msg_Report_Date), QLocale().toString(now.toLocalTime(), QLocale::LongFormat)},
        {Msg(Msg_Report_Version), Software_Version},
        {Msg(Msg_Report_Last_Address), sent.isEmpty() ? Msg(Msg_Report_None) : sent.last().Device_Address},
    };
    content.Panels = Panels_Of(values);
    content.Tables = {Table_Of(Topic_Table::Publish, Msg_Report_Publish, tables.Publish),
        Table_Of(Topic_Table::Subscribe, Msg_Report_Subscribe, tables.Subscribe)};
    content.Certificates = Certificates_Of(values, now);
    content.Banks = Banks_Of(sources);
    return true;
}

QString Report_Html(const Report_Content& content)
{
    const QString title = Msg(Msg_Report_Title);
    // %1 fills both the <title> and the <h1>, each with the escaped title.
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
        "<style>body { font-family: sans-serif; font-size: 9pt; } h1 { font-size: 16pt; } h2 { font-size: 12pt; }\n"
        "td, th { vertical-align: top; border: 1px solid #999; } th { background: #eee; }\n"
        "td.caption { font-weight: bold; }</style></head><body>\n<h1>%1</h1>\n")
                       .arg(Html_Text(title));
    Html_Lines(html, content.Heading);
    for (const Report_Section& panel : content.Panels)
        Html_Section(html, panel);
    for (const Report_Table& table : content.Tables) {
        html += QStringLiteral("<h2>%1</h2>\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>").arg(Html_Text(table.Caption));
        for (const QString& header : table.Headers)
            html += QStringLiteral("<th>%1</th>").arg(Html_Text(header));
        html += QLatin1String("</tr>\n");
        for (const QStringList& row : table.Rows) {
            html += QLatin1String("<tr>");
            for (const QString& cell : row)
                html += QStringLiteral("<td>%1</td>").arg(Html_Text(cell));
            html += QLatin1String("</tr>\n");
        }
        html += QLatin1String("</table>\n");
    }
    Html_Section(html, content.Certificates);
    Html_Section(html, content.Banks);
    html += QLatin1String("</body></html>\n");
    return html;
}

bool Write_Report(const QString& project_path, const QString& out_path, QString* error)
{
    const QString suffix = QFileInfo(out_path).suffix().toLower();
    const bool pdf = suffix == QLatin1String("pdf");
    // The suffix is compared in lower case, so .PDF and .Htm are accepted; a wrong name fails
    // before any project file is read.
    if (!pdf && suffix != QLatin1String("html") && suffix != QLatin1String("htm")) {
        if (error)
            *error = QStringLiteral("%1: the name must end in .pdf or .html").arg(out_path);
        return false;
    }
    Report_Content content;
    if (!Collect_Report(project_path, QDateTime::currentDateTime(), content, error))
        return false;
    const QString html = Report_Html(content);
    const QByteArray bytes = pdf ? Report_Pdf(html, Msg(Msg_Report_Title)) : html.toUtf8();
    // The file is written only once the whole report exists in memory.
    return Save_File_Atomically(out_path, bytes, error);
}

} // namespace velota
