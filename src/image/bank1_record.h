#pragma once
// Bank 1: the fixed 2048-byte record of network settings, closed by a
// byte-sum checksum.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace velota {

inline constexpr qsizetype Bank1_Size = 2048;
inline constexpr qsizetype Bank1_Checksum_Offset = 0x7FC;
inline constexpr uint32_t Bank2_Device_Address = 0x80000;

using Byte_Quad = std::array<uint8_t, 4>; // a.b.c.d in address order

// Fields in image order; the member initialisers are the record's defaults.
// Ranges the device reserves and that hold only zeros are not members; the
// serialiser writes them.
struct TBank1_Record {
    uint32_t Reserved_000 = 250000;
    uint32_t Reserved_004 = 250000;
    uint32_t Reserved_008 = 0;
    uint32_t Reserved_00C = 9600;
    Byte_Quad Eth_IP_Address = {192, 168, 2, 205};      // 0x028
    Byte_Quad Eth_Subnet_Mask = {255, 255, 255, 0};
    Byte_Quad Eth_Gateway = {255, 255, 255, 255};
    uint16_t Reserved_034 = 10000;
    uint16_t Eth_TCP_Port = 10001;
    uint16_t Eth_UDP_Port = 10001;
    std::array<uint8_t, 8> Reserved_1B4 = {8, 8, 8, 8, 8, 8, 8, 8};
    std::array<uint8_t, 512> Mobile_Init_Text = {};     // 0x214
    std::array<uint8_t, 32> WiFi_SSID_Text = {};        // 0x47C
    std::array<uint8_t, 64> WiFi_Password_Text = {};    // 0x49C
    uint16_t DHCP_Client_Flags = 0;                     // 0x4E8
    uint8_t WiFi_DHCP_Server = 0;
    uint8_t WiFi_Security = 0;
    uint32_t WiFi_DHCP_First_IP = 0;
    uint32_t WiFi_DHCP_Mask = 0;
    uint32_t WiFi_DHCP_Lease = 0;
    uint8_t WiFi_Max_Clients = 0;
    uint8_t WiFi_Mode = 0;
    uint8_t WiFi_Channel_No = 0;
    uint8_t WiFi_Auto_Channel = 0;
    Byte_Quad WiFi_IP_Address = {};                     // 0x4FC
    Byte_Quad WiFi_Subnet_Mask = {};
    Byte_Quad WiFi_Gateway = {};
    Byte_Quad WiFi_IP2_Address = {};
    Byte_Quad WiFi_IP2_Subnet_Mask = {};
    Byte_Quad WiFi_IP2_Gateway = {};
    std::array<uint8_t, 32> Device_Name = {};           // 0x514
    Byte_Quad DNS_Secondary = {};                       // 0x53C
    Byte_Quad DNS_Primary = {};                         // 0x58C
    uint32_t Bank2_Base = 0;                            // 0x590
    uint32_t Bank1_Checksum = 0;                        // 0x7FC
};

// A bank-1 text: the low byte of each UTF-16 code unit, cut at the field's
// width and zero-filled behind.
template <std::size_t N>
void Put_Bank1_Text(std::array<uint8_t, N>& field, const QString& text, std::size_t max_chars = N)
{
    field.fill(0);
    const std::size_t n = std::min<std::size_t>({std::size_t(text.size()), max_chars, N});
    for (std::size_t i = 0; i < n; ++i)
        field[i] = uint8_t(text[qsizetype(i)].unicode());
}

// The 2048 bytes of the record, with Bank1_Checksum as the record holds it.
QByteArray Serialise_Bank1(const TBank1_Record& record);

// The sum of bytes 0 to 2043, each unsigned.
uint32_t Bank1_Checksum(const QByteArray& bank1);

} // namespace velota
