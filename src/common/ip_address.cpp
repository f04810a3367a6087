#include "common/ip_address.h"

#include "common/text_rules.h"

namespace velota {

bool Split_IP_Address(const QString& text, std::array<QString, 4>& parts)
{
    QString rest = Trim_Blanks(text);
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        parts[i] = Trim_Blanks(QStringView(rest).left(dot));
        rest = Trim_Blanks(QStringView(rest).mid(dot + 1));
    }
    parts[3] = rest;
    bool valid = true;
    for (const QString& part : parts) {
        // A part that does not read counts as 1000, which the range rejects.
        const int32_t value = Whole_Number_Or(QStringView(part), 1000);
        if (value < 0 || value > 255)
            valid = false;
    }
    return valid;
}

uint32_t Address_Number(const QString& text)
{
    std::array<QString, 4> parts;
    if (!Split_IP_Address(text, parts))
        return 0;
    uint32_t number = 0;
    for (const QString& part : parts)
        number = (number << 8) | uint32_t(Whole_Number_Or(QStringView(part), 0));
    return number;
}

int Variant_Interfaces(QStringList* names)
{
    if (names)
        *names = {QStringLiteral("MQTT"), QStringLiteral("Ethernet")};
    return 2;
}

} // namespace velota
