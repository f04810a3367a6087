#include "app/version_check.h"

#include "state/run_state.h"
#include "common/text_rules.h"

namespace velota {

int Conv_Version(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString part = Trim_Blanks(blank < 0 ? QStringView(text) : QStringView(text).mid(blank + 1));
    if (part.size() < 5)
        return -1;
    const QString digits = QString(part[0]) + part.mid(2, 3);
    return Read_Whole_Number(QStringView(digits)).value_or(-1);
}

bool Reply_Offers_Newer_Version(const QString& reply)
{
    const QString trimmed = Trim_Blanks(reply);
    const QString upper = trimmed.toUpper();
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    const int current = Conv_Version(Software_Version);
    const int offered = Conv_Version(trimmed);
    return current != -1 && offered != -1 && offered > current;
}

} // namespace velota
