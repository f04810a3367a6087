#pragma once
// Dotted IPv4 texts as users type them and the topic tables hold them.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <string_view>

namespace velota {

// Splits a dotted text into its four part texts (each trimmed) and tells
// whether all four read as whole numbers from 0 to 255. The fourth part is
// everything after the third dot, so "1.2.3.4.5" gives "4.5" and is invalid.
// When a dot is missing the parts found so far are stored and the rest of
// parts is left as the caller had it.
bool Split_IP_Address(const QString& text, std::array<QString, 4>& parts);

// The address a.b.c.d as a·2^24 + b·2^16 + c·2^8 + d, or 0 when the text is
// not a valid dotted address.
uint32_t Address_Number(QStringView text);
uint32_t Address_Number(std::string_view text);

// The names of this variant's two sides, in the order of the Wi-Fi station
// addresses 1 and 2; the result is their count.
int Variant_Interfaces(QStringList* names = nullptr);

} // namespace velota
