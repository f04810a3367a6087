/*
 * Writes the bank 1 record as its fixed 2048-byte image, field by field in image order, with zero
 * runs filling the gaps between fields. A second function sums the image's bytes for the checksum.
 */
#include "image/bank1_record.h"

#include "image/byte_writer.h"

namespace velota {
namespace {

void Put_Quad(Byte_Writer& w, const Byte_Quad& q)
{
    w.put_bytes(q.data(), 4);
}

template <std::size_t N>
void Put_Array(Byte_Writer& w, const std::array<uint8_t, N>& a)
{
    w.put_bytes(a.data(), qsizetype(N));
}

} // namespace

QByteArray Serialise_Bank1(const TBank1_Record& r)
{
    QByteArray out;
    out.reserve(Bank1_Size);
    Byte_Writer w(out);
    // Each zero run pads up to the next field's image offset, and the asserts check the running
    // offset. For example, the four reserved words (16 bytes) plus 24 zeros reach 0x28, where
    // Eth_IP_Address sits.
    w.put_u32(r.Reserved_000);
    w.put_u32(r.Reserved_004);
    w.put_u32(r.Reserved_008);
    w.put_u32(r.Reserved_00C);
    w.put_zeros(24);
    Put_Quad(w, r.Eth_IP_Address);
    Put_Quad(w, r.Eth_Subnet_Mask);
    Put_Quad(w, r.Eth_Gateway);
    w.put_u16(r.Reserved_034);
    w.put_u16(r.Eth_TCP_Port);
    w.put_u16(r.Eth_UDP_Port);
    w.put_zeros(378);
    Q_ASSERT(w.offset() == 0x1B4);
    Put_Array(w, r.Reserved_1B4);
    w.put_zeros(88);
    Q_ASSERT(w.offset() == 0x214);
    Put_Array(w, r.Mobile_Init_Text);
    w.put_zeros(104);
    Q_ASSERT(w.offset() == 0x47C);
    Put_Array(w, r.WiFi_SSID_Text);
    Put_Array(w, r.WiFi_Password_Text);
    w.put_zeros(12);
    Q_ASSERT(w.offset() == 0x4E8);
    w.put_u16(r.DHCP_Client_Flags);
    w.put_u8(r.WiFi_DHCP_Server);
    w.put_u8(r.WiFi_Security);
    w.put_u32(r.WiFi_DHCP_First_IP);
    w.put_u32(r.WiFi_DHCP_Mask);
    w.put_u32(r.WiFi_DHCP_Lease);
    w.put_u8(r.WiFi_Max_Clients);
    w.put_u8(r.WiFi_Mode);
    w.put_u8(r.WiFi_Channel_No);
    w.put_u8(r.WiFi_Auto_Channel);
    Q_ASSERT(w.offset() == 0x4FC);
    Put_Quad(w, r.WiFi_IP_Address);
    Put_Quad(w, r.WiFi_Subnet_Mask);
    Put_Quad(w, r.WiFi_Gateway);
    Put_Quad(w, r.WiFi_IP2_Address);
    Put_Quad(w, r.WiFi_IP2_Subnet_Mask);
    Put_Quad(w, r.WiFi_IP2_Gateway);
    Put_Array(w, r.Device_Name);
    w.put_zeros(8);
    Q_ASSERT(w.offset() == 0x53C);
    Put_Quad(w, r.DNS_Secondary);
    w.put_zeros(76);
    Put_Quad(w, r.DNS_Primary);
    w.put_u32(r.Bank2_Base);
    w.put_zeros(616);
    // The checksum comes last and lies outside the summed range, so its own value never changes
    // the sum of the bytes before it.
    Q_ASSERT(w.offset() == Bank1_Checksum_Offset);
    w.put_u32(r.Bank1_Checksum);
    Q_ASSERT(out.size() == Bank1_Size);
    return out;
}

uint32_t Bank1_Checksum(const QByteArray& bank1)
{
    uint32_t sum = 0;
    // Bytes from 0x7FC onward are left out, and a shorter input is summed as far as it goes. The
    // uint32_t sum wraps modulo 2^32.
    const qsizetype end = std::min(bank1.size(), Bank1_Checksum_Offset);
    for (qsizetype i = 0; i < end; ++i)
        sum += uint8_t(bank1[i]);
    return sum;
}

} // namespace velota
