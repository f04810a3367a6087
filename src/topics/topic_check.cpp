#include "topics/topic_check.h"

#include "common/ip_address.h"
#include "common/text_rules.h"
#include "lang/message_table.h"

namespace velota {
namespace {

bool Valid_Address(const QString& text)
{
    std::array<QString, 4> parts;
    return Split_IP_Address(text, parts);
}

bool Valid_Port(const QString& text)
{
    const int32_t port = Whole_Number_Or(QStringView(text), -1);
    return port >= 0 && port <= 65535;
}

template <typename Row, typename Rule>
Topic_Check First_Failure(const QList<Row>& rows, Rule rule)
{
    for (qsizetype i = 0; i < rows.size() && i < Topic_Table_Rows; ++i) {
        if (!Topic_Present(rows[i].Topic))
            break;
        if (const int message = rule(rows[i]))
            return {int(i) + 1, message};
    }
    return {};
}

} // namespace

int Publish_Row_Failure(const Publish_Row& r)
{
    if (!Valid_Address(r.IPAddress))
        return 774;
    if (Error_In_Topic_Template(r.InputTemplate))
        return 777;
    if (Error_In_Topic_Template(r.Template))
        return 778;
    return 0;
}

int Subscribe_Row_Failure(const Subscribe_Row& r)
{
    if (!Valid_Address(r.IPAddress))
        return 775;
    if (!Valid_Port(r.Port))
        return 776;
    if (Error_In_Topic_Template(r.InputTemplate))
        return 779;
    if (Error_In_Topic_Template(r.Template))
        return 780;
    return 0;
}

bool Error_In_Topic_Template(const QString& text)
{
    // Trimming removes no "$", so the count of the whole text is the same.
    return text.count(QLatin1Char('$')) % 2 != 0;
}

Topic_Check Controllo_dati(const Topic_Tables& tables)
{
    const Topic_Check publish = First_Failure(tables.Publish, Publish_Row_Failure);
    if (!publish.Ok())
        return publish;
    return First_Failure(tables.Subscribe, Subscribe_Row_Failure);
}

QString Topic_Check_Text(const Topic_Check& failure)
{
    return Msg(751) + QString::number(failure.Row) + Msg(failure.Message);
}

} // namespace velota
