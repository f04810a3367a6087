/*
 * Turns version texts into whole numbers, compares the offered version against this tool's, and
 * words a failed fetch as a sentence.
 */
#include "app/version_check.h"

#include "state/run_state.h"
#include "common/text_rules.h"
#include "lang/message_table.h"

namespace velota {

int Conv_Version(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString part = Trim_Blanks(blank < 0 ? QStringView(text) : QStringView(text).mid(blank + 1));
    if (part.size() < 5)
        return -1;
    // "2.010" gives "2" plus "010", which reads as 2010. "1.00" is under five characters and gives
    // -1.
    const QString digits = QString(part[0]) + part.mid(2, 3);
    return Read_Whole_Number(QStringView(digits)).value_or(-1);
}

bool Reply_Offers_Newer_Version(const QString& reply)
{
    const QString trimmed = Trim_Blanks(reply);
    const QString upper = trimmed.toUpper();
    // An empty reply, or this exact text in any case, never counts as an offer.
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    const int current = Conv_Version(Software_Version);
    const int offered = Conv_Version(trimmed);
    // If either version fails to read, no newer version is reported.
    return current != -1 && offered != -1 && offered > current;
}

QString Unreached_Text(const Version_Reply& reply, int timeout_ms)
{
    constexpr int Msg_Version_Service_Unreached = 5589;
    constexpr int Msg_Version_No_Answer_In_Time = 5590;
    constexpr int Msg_Version_Error_Status = 5591;
    constexpr int Msg_Version_Answer_Too_Large = 5592;
    using F = Version_Reply::Failure;
    QString why;
    switch (reply.Failed) {
    case F::None:
        return QString();
    case F::No_Module:
    case F::Network:
        why = reply.Detail;
        break;
    case F::Status:
        why = Msg(Msg_Version_Error_Status).arg(reply.Status);
        break;
    case F::Timeout:
        // Rounds up to whole seconds: 2500 ms gives 3 and 2000 ms gives 2.
        why = Msg(Msg_Version_No_Answer_In_Time).arg((timeout_ms + 999) / 1000);
        break;
    case F::Too_Large:
        why = Msg(Msg_Version_Answer_Too_Large);
        break;
    }
    return Msg(Msg_Version_Service_Unreached).arg(why);
}

} // namespace velota
