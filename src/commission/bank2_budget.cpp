/*
 * Works out how bank 2 would be filled. Measure_Bank2 reads the sources and lays out the record as
 * the compile does, and Budget_Of breaks the laid-out record into named shares. Budget_Lines turns
 * a budget into display lines. Working_Copy_Budget wraps all of this for the parameter editor's
 * working copy and turns any read failure into a not-measured text.
 */
#include "commission/bank2_budget.h"

#include "image/bank2_layout.h"
#include "commission/commission_messages.h"
#include "lang/message_table.h"

#include <QLocale>
#include <algorithm>

namespace velota {
namespace {

// An empty text takes no room; any other text takes its bytes plus the closing 0, so "abc" counts
// 4.
uint64_t Text_Bytes(const QByteArray& text)
{
    return text.isEmpty() ? 0 : uint64_t(text.size()) + 1;
}

QString Bytes_Text(uint64_t n)
{
    // Uses English grouping regardless of the user's locale, so 524288 reads as 524,288.
    return QLocale(QLocale::English).toString(qulonglong(n));
}

} // namespace

QList<Bank2_Share> Bank2_Budget::Largest(int count) const
{
    QList<Bank2_Share> texts;
    // Only texts compete here: table shares, the header and empty texts are left out.
    for (const Bank2_Share& s : Shares) {
        if (!s.What.startsWith(QLatin1String("table:")) && s.What != QLatin1String("header") && s.Bytes > 0)
            texts << s;
    }
    // The sort is stable, so texts of equal size keep their record order. mid returns fewer than
    // count entries when fewer texts remain.
    std::stable_sort(texts.begin(), texts.end(), [](const Bank2_Share& a, const Bank2_Share& b) { return a.Bytes > b.Bytes; });
    return texts.mid(0, count);
}

Bank2_Budget Budget_Of(const TMQTT& m, uint64_t used)
{
    Bank2_Budget b;
    b.Used = used;
    // Every text adds a share, an empty one with 0 bytes, so the shares name the same fields for
    // each project.
    const auto text = [&](const QString& what, const QByteArray& t) { b.Shares << Bank2_Share {what, Text_Bytes(t)}; };
    const TMQTTPacket_ConnectData& cd = m.Connect_Data;
    b.Shares << Bank2_Share {QStringLiteral("header"), uint64_t(Bank2_Header_Size)};
    text(QStringLiteral("broker address"), m.Server_Address);
    text(QStringLiteral("client ID"), cd.ClientID.CString);
    text(QStringLiteral("will topic"), cd.Will.TopicName.CString);
    text(QStringLiteral("will message"), cd.Will.WillMessage.CString);
    text(QStringLiteral("user name"), cd.Username.CString);
    text(QStringLiteral("password"), cd.Password.CString);
    text(QStringLiteral("server certificate"), m.TLS_Server_Cert);
    text(QStringLiteral("client certificate"), m.TLS_Client_Cert);
    text(QStringLiteral("client key"), m.TLS_Client_Key);
    text(QStringLiteral("client key password"), m.TLS_Client_Key_Pass);
    text(QStringLiteral("time server"), m.NTP_Server_Address);
    text(QStringLiteral("connection topic"), m.onconnect.topicName.CString);
    text(QStringLiteral("connection message"), m.onconnect.conn_message.CString);
    text(QStringLiteral("DALI answer topic"), m.topic_answer_dali.CString);
    // Each subscribe row costs a descriptor, 4 bytes and an entry. With 3 rows, the table adds 3 ×
    // (Descriptor_Size + 4 + Subscribe_Entry_Size).
    const qsizetype n = m.Subscribe_Data.size();
    if (n > 0)
        b.Shares << Bank2_Share {QStringLiteral("table: subscribe descriptors, QoS and entries"),
            uint64_t(Descriptor_Size + 4 + Subscribe_Entry_Size) * uint64_t(n)};
    for (qsizetype i = 0; i < m.Topic_Filters.size(); ++i)
        text(QStringLiteral("subscribe row %1 topic").arg(i + 1), m.Topic_Filters[i].CString);
    for (qsizetype i = 0; i < n; ++i) {
        text(QStringLiteral("subscribe row %1 input template").arg(i + 1), m.Subscribe_Data[i].Input_Template);
        text(QStringLiteral("subscribe row %1 output template").arg(i + 1), m.Subscribe_Data[i].Output_Template);
    }
    const qsizetype rows = m.Publish_Data.size();
    if (rows > 0)
        b.Shares << Bank2_Share {QStringLiteral("table: publish entries"), uint64_t(Publish_Entry_Size) * uint64_t(rows)};
    for (qsizetype i = 0; i < rows; ++i) {
        const TMQTT_Publish_Data& p = m.Publish_Data[i];
        text(QStringLiteral("publish row %1 description").arg(i + 1), p.Description);
        text(QStringLiteral("publish row %1 topic").arg(i + 1), p.Publish_Topic.CString);
        text(QStringLiteral("publish row %1 input template").arg(i + 1), p.Input_Template);
        text(QStringLiteral("publish row %1 output template").arg(i + 1), p.Output_Template);
    }
    return b;
}

bool Measure_Bank2(Project_Sources sources, Bank2_Budget& budget, QString* error)
{
    TBank1_Record bank1;
    TMQTT mqtt;
    if (!Fill_Records(std::move(sources), bank1, mqtt, error))
        return false;
    // Assign_Places gives the length bank 2 would take. Nothing here compares that length with the
    // bank's limit, so an oversize project still gets a figure.
    const uint64_t used = Assign_Places(mqtt);
    budget = Budget_Of(mqtt, used);
    return true;
}

QStringList Budget_Lines(const Bank2_Budget& b)
{
    QStringList lines;
    // The percent of the bank's limit is shown to one decimal; a project over the limit shows more
    // than 100.
    const double percent = 100.0 * double(b.Used) / double(Bank2_Max_Size);
    QString first = Msg(Msg_Budget_Used)
                        .arg(Bytes_Text(b.Used), Bytes_Text(uint64_t(Bank2_Max_Size)))
                        .arg(percent, 0, 'f', 1);
    if (b.Too_Large())
        first += QLatin1Char(' ') + Msg(Msg_Budget_Too_Large);
    lines << first;
    // Near_Full means more than nine tenths of the limit. Only then are the largest texts named,
    // five at most.
    if (b.Near_Full()) {
        QStringList parts;
        for (const Bank2_Share& s : b.Largest(5))
            parts << Msg(Msg_Budget_Share).arg(s.What, Bytes_Text(s.Bytes));
        lines << Msg(Msg_Budget_Largest).arg(parts.join(QStringLiteral(", ")));
    }
    return lines;
}

Budget_Figure Working_Copy_Budget(const QByteArray& pargen, const QString& pargen_name,
    const std::optional<QByteArray>& topics, const QString& topic_name, const QString& topic_error)
{
    Budget_Figure figure;
    // A topic file that could not be read leaves nothing to measure, so the figure carries the
    // reason and stays unmeasured.
    if (!topic_error.isEmpty()) {
        figure.Text = Msg(Msg_Budget_Not_Measured).arg(topic_error);
        return figure;
    }
    Project_Sources sources;
    sources.ParGen = pargen;
    sources.ParGen_Name = pargen_name;
    sources.Topics = topics;
    sources.Topic_Name = topic_name;
    Bank2_Budget budget;
    QString error;
    if (!Measure_Bank2(std::move(sources), budget, &error)) {
        figure.Text = Msg(Msg_Budget_Not_Measured).arg(error);
        return figure;
    }
    // Near_Full is set only on a measured figure; a failed measurement leaves both flags false.
    figure.Text = Budget_Lines(budget).join(QLatin1Char('\n'));
    figure.Measured = true;
    figure.Near_Full = budget.Near_Full();
    return figure;
}

} // namespace velota
