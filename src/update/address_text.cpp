/*
 * Splits dotted IPv4 text into four trimmed parts, starting from an earlier split so that parts
 * not reached keep their earlier text. For example, "10 . 0" gives parts[0] "10", found 1 and
 * valid false, with parts 1 to 3 as they were in previous.
 */
#include "update/address_text.h"

#include "common/text_rules.h"

namespace velota {

Split_Address Split_IP_Address_For_Update(QStringView text, const Split_Address& previous)
{
    Split_Address result = previous;
    result.valid = false;
    result.found = 0;
    QString rest = Trim_Blanks(text);
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return result;
        result.parts[i] = Trim_Blanks(QStringView(rest).left(dot));
        rest = Trim_Blanks(QStringView(rest).mid(dot + 1));
        result.found = i + 1;
    }
    // A fifth part stays in parts[3], so "1.2.3.4.5" leaves "4.5" there, which is valid only if it
    // reads as a whole number in range.
    result.parts[3] = rest;
    result.found = 4;
    result.valid = true;
    for (const QString& part : result.parts) {
        // A part that does not read counts as out of range.
        const int32_t value = Whole_Number_Or(QStringView(part), 1000);
        if (value < 0 || value > 255)
            result.valid = false;
    }
    return result;
}

} // namespace velota
