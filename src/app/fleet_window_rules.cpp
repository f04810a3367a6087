/*
 * Turns fleet plans, compile rows and verify setups into the headers, cells, status texts and
 * button states the fleet windows show. Each function reads only its arguments and the message
 * table through Msg, so each decision can be checked without building a widget.
 */
#include "app/fleet_window_rules.h"

#include "common/shown_text.h"
#include "fleet/fleet_messages.h"
#include "lang/message_table.h"

namespace velota {

QStringList Preview_Header()
{
    return {Msg(Msg_Fleet_Col_Device), Msg(Msg_Fleet_Col_Project), Msg(Msg_Fleet_Col_Result)};
}

QList<QStringList> Preview_Cells(const Fleet_Plan& plan)
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < plan.Devices.size(); ++i) {
        const Fleet_Device& d = plan.Devices[i];
        // The first cell is the device's place counted from 1, so index 0 shows "1"; an empty
        // Error means the device passes and shows the pass text instead.
        rows << QStringList {QString::number(i + 1), d.Name, d.Error.isEmpty() ? Msg(Msg_Fleet_Device_Ok) : d.Error};
    }
    return rows;
}

QString Preview_Status(const Fleet_Plan& plan)
{
    if (!plan.Error.isEmpty())
        return plan.Error;
    if (plan.Refused() > 0)
        return Msg(Msg_Fleet_Nothing_Written).arg(plan.Refused()).arg(plan.Devices.size());
    // An empty text means the window shows no status line.
    return {};
}

bool Create_Enabled(const Fleet_Plan& plan, bool plan_current)
{
    // A plan that is not current never enables Create, whatever Writable() reports.
    return plan_current && plan.Writable();
}

bool Compile_Start_Enabled(int projects, bool running)
{
    return projects > 0 && !running;
}

QString Compile_Summary(const QList<Fleet_Compile_Row>& rows, int projects)
{
    int compiled = 0;
    for (const Fleet_Compile_Row& row : rows)
        compiled += row.Ok;
    return Msg(Msg_Fleet_Compile_Summary).arg(compiled).arg(projects);
}

bool Verify_Start_Enabled(const Verify_Setup& setup, bool running)
{
    return setup.Error.isEmpty() && !setup.Rows.isEmpty() && !running;
}

QStringList Verify_Header()
{
    return {Msg(Msg_Verify_Col_Row), Msg(Msg_Topic_Caption), Msg(Msg_Verify_Col_Seen_At), Msg(Msg_Verify_Col_Payload),
        Msg(Msg_Verify_Col_Shape)};
}

QStringList Verify_Cells(const Verify_Row& row)
{
    if (!row.Seen)
        return {QString::number(row.Row), row.Topic, Msg(Msg_Verify_Not_Seen_Cell), QString(), QString()};
    // The payload is the device's: shown as an excerpt, its control characters escaped.
    return {QString::number(row.Row), row.Topic, row.When.toString(QStringLiteral("HH:mm:ss")),
        Shown_Excerpt(QString::fromUtf8(row.Payload)),
        row.Fits ? Msg(Msg_Verify_Shape_Fits) : Msg(Msg_Verify_Shape_Differs).arg(row.Template)};
}

} // namespace velota
