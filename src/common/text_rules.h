#pragma once
// Reading rules shared by every file reader and every input check.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velota {

// A whole number as users type it and files hold it: leading blanks, an
// optional sign, then decimal digits or hexadecimal digits after "$", "x",
// "X", "0x" or "0X"; nothing may follow and the value must fit 32 signed bits.
std::optional<int32_t> Read_Whole_Number(QStringView text);
std::optional<int32_t> Read_Whole_Number(std::string_view text);

inline int32_t Whole_Number_Or(QStringView text, int32_t fallback)
{
    return Read_Whole_Number(text).value_or(fallback);
}
inline int32_t Whole_Number_Or(std::string_view text, int32_t fallback)
{
    return Read_Whole_Number(text).value_or(fallback);
}

// Removes every character of code 0 to 32 at both ends.
QString Trim_Blanks(QStringView text);
QStringView Trimmed_View(QStringView text);
std::string_view Trim_Blanks(std::string_view text);

} // namespace velota
