/*
 * Checks a device against its publish table by listening on the broker. Prepare_Verify builds the
 * session settings and one row per saved publish row. Run_Verify subscribes to each distinct topic
 * and passes every message it receives through Record_Message into those rows. Verify_Lines and
 * All_Seen then report on the rows. The rows are shared state: the listening sink writes into
 * setup.Rows, so the setup must outlive Run_Verify and nothing else may touch it meanwhile.
 */
#include "fleet/fleet_verify.h"

#include "commission/broker_test.h"
#include "common/read_file.h"
#include "common/shown_text.h"
#include "common/xml_file.h"
#include "fleet/fleet_messages.h"
#include "lang/message_table.h"
#include "project/project_layout.h"
#include "project/topic_file.h"

#include <QRegularExpression>

namespace velota {
namespace {

// Each literal stretch is escaped and each keyword becomes .*, and then the whole pattern is
// anchored. For example, {"v":$VALUE$} becomes the escaped {"v": followed by .* and the escaped },
// and it must match the entire payload.
QString Pattern_Of(const QString& template_text)
{
    static const QRegularExpression keyword(QStringLiteral("\\$[A-Za-z0-9_]+\\$"));
    QString pattern;
    qsizetype at = 0;
    for (auto it = keyword.globalMatch(template_text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pattern += QRegularExpression::escape(template_text.mid(at, m.capturedStart() - at)) + QStringLiteral(".*");
        at = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(template_text.mid(at));
    return QRegularExpression::anchoredPattern(pattern);
}

} // namespace

bool Payload_Fits(const QString& template_text, const QByteArray& payload)
{
    if (template_text.isEmpty())
        return true;
    // DotMatchesEverythingOption lets a keyword's .* span line breaks in a multi-line payload. The
    // payload is read as UTF-8.
    const QRegularExpression shape(Pattern_Of(template_text), QRegularExpression::DotMatchesEverythingOption);
    return shape.match(QString::fromUtf8(payload)).hasMatch();
}

Verify_Setup Prepare_Verify(const QString& folder)
{
    // Every return leaves failure only in setup.Error, so a caller must test Error before it uses
    // Settings or Rows.
    Verify_Setup setup;
    const Project_Layout layout(folder);
    File_Read read = Read_Regular_File(layout.ParGen_File(), Max_Project_File_Size);
    // Only a failed read stops here. Any other status that is not Ok, such as a missing file,
    // leaves pargen empty for Compiled_Broker_Settings to judge.
    if (read.Status == Read_Status::Failed) {
        setup.Error = read.Error;
        return setup;
    }
    std::optional<QByteArray> pargen;
    if (read.Ok())
        pargen = std::move(read.Bytes);
    if (!Compiled_Broker_Settings(pargen, layout.ParGen_File(), setup.Settings, &setup.Error))
        return setup;
    setup.Settings.Client_ID.clear();
    setup.Settings.Clean_Session = true;
    setup.Settings.Will = false;

    Topic_Tables tables;
    if (!Load_Topic_Tables(layout.Topic_File(), tables, &setup.Error))
        return setup;
    const int count = Saved_Row_Count(tables.Publish);
    for (int r = 0; r < count; ++r) {
        Verify_Row row;
        // Row holds the table position counted from 1, and Verify_Lines shows this number.
        row.Row = r + 1;
        row.Topic = tables.Publish[r].Topic;
        row.Template = tables.Publish[r].Template;
        setup.Rows << row;
    }
    return setup;
}

void Record_Message(QList<Verify_Row>& rows, const QByteArray& topic, const QByteArray& payload, const QDateTime& when)
{
    const QString name = QString::fromUtf8(topic);
    for (Verify_Row& row : rows) {
        // Every row with exactly this topic is updated, so rows that share a topic are ticked
        // together. A later message overwrites Payload, When and Fits, so these describe only the
        // last message.
        if (row.Topic != name)
            continue;
        row.Seen = true;
        row.Payload = payload;
        row.When = when;
        row.Fits = Payload_Fits(row.Template, payload);
    }
}

Broker_Answer Run_Verify(Verify_Setup& setup, int seconds, const std::atomic<bool>& cancel)
{
    QList<QByteArray> filters;
    // Each duplicate topic is subscribed only once, and Record_Message still fills every row that
    // shares it.
    for (const Verify_Row& row : setup.Rows) {
        const QByteArray topic = row.Topic.toUtf8();
        if (!filters.contains(topic))
            filters << topic;
    }
    // The sink captures setup by reference and stamps each message with the local time at which it
    // arrived.
    const Broker_Message_Sink sink = [&setup](const QByteArray& topic, const QByteArray& payload) {
        Record_Message(setup.Rows, topic, payload, QDateTime::currentDateTime());
    };
    return Watch_Broker_Topics(setup.Settings, filters, cancel, seconds * 1000, sink);
}

QStringList Verify_Lines(const QList<Verify_Row>& rows)
{
    QStringList lines;
    int seen = 0;
    for (const Verify_Row& row : rows) {
        if (!row.Seen) {
            lines << Msg(Msg_Verify_Not_Seen).arg(row.Row).arg(row.Topic);
            continue;
        }
        ++seen;
        const QString shape = row.Fits ? Msg(Msg_Verify_Shape_Fits) : Msg(Msg_Verify_Shape_Differs).arg(row.Template);
        lines << Msg(Msg_Verify_Seen)
                     .arg(row.Row)
                     .arg(row.Topic, row.When.toString(QStringLiteral("HH:mm:ss")), shape,
                         Shown_Excerpt(QString::fromUtf8(row.Payload)));
    }
    // The summary counts the seen rows against all rows; for example, one silent topic out of
    // three gives 2 of 3.
    lines << Msg(Msg_Verify_Summary).arg(seen).arg(rows.size());
    return lines;
}

bool All_Seen(const QList<Verify_Row>& rows)
{
    // An empty list counts as all seen.
    for (const Verify_Row& row : rows) {
        if (!row.Seen)
            return false;
    }
    return true;
}

} // namespace velota
