#include "image/bank_dump.h"

#include "image/bank1_record.h"
#include "image/byte_writer.h"
#include "image/mqtt_record.h"

#include <QStringDecoder>

#include <algorithm>

namespace velota {
namespace {

QString Hex(uint32_t v, int width = 8)
{
    return QStringLiteral("0x%1").arg(v, width, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
}

QString Quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        default:
            if (c.unicode() < 32 || c.unicode() == 127)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString Dotted(const QByteArray& b, qsizetype at)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(uint8_t(b[at]))
        .arg(uint8_t(b[at + 1]))
        .arg(uint8_t(b[at + 2]))
        .arg(uint8_t(b[at + 3]));
}

QString Address_Number_Text(uint32_t n)
{
    return QStringLiteral("%1.%2.%3.%4").arg(n >> 24).arg((n >> 16) & 255).arg((n >> 8) & 255).arg(n & 255);
}

class Dumper {
public:
    Dumper(const QByteArray& bytes, Bank_Dump& out) : b_(bytes), out_(out) {}

    void Line(qsizetype at, const QString& name, const QString& value)
    {
        out_.Lines << QStringLiteral("0x%1 %2 = %3").arg(at, 4, 16, QLatin1Char('0')).arg(name, value);
    }
    void Problem(qsizetype at, const QString& name, const QString& what)
    {
        out_.Problems << QStringLiteral("0x%1 %2: %3").arg(at, 4, 16, QLatin1Char('0')).arg(name, what);
    }

    uint32_t U32(qsizetype at) const { return Get_U32(b_, at); }
    uint16_t U16(qsizetype at) const { return Get_U16(b_, at); }
    uint8_t U8(qsizetype at) const { return uint8_t(b_[at]); }

    const QByteArray& b_;
    Bank_Dump& out_;
};

// ---- bank 1 ----

void Dump_Bank1(Dumper& d)
{
    const QByteArray& b = d.b_;
    const TBank1_Record defaults;
    // Ranges the device reserves: each must hold what every compile writes.
    const QByteArray expected = Serialise_Bank1(defaults);
    const struct {
        qsizetype at, size;
    } reserved[] = {{0x000, 0x28}, {0x034, 2}, {0x03A, 378}, {0x1B4, 8}, {0x1BC, 88}, {0x414, 104}, {0x4DC, 12},
        {0x534, 8}, {0x540, 76}, {0x594, 616}};
    for (const auto& r : reserved) {
        if (b.mid(r.at, r.size) != expected.mid(r.at, r.size))
            d.Problem(r.at, QStringLiteral("reserved"),
                QStringLiteral("%1 bytes differ from their fixed content").arg(r.size));
    }

    const auto quad = [&](qsizetype at, const char* name) { d.Line(at, QLatin1String(name), Dotted(b, at)); };
    const auto num = [&](qsizetype at, const char* name, uint32_t v) {
        d.Line(at, QLatin1String(name), QString::number(v));
    };
    // A bank-1 text is one byte per character, zero-filled behind. A 0 byte
    // inside it is the low byte of a character above U+00FF, not its end.
    const auto text = [&](qsizetype at, qsizetype size, const char* name, bool needs_zero) {
        const QByteArray field = b.mid(at, size);
        qsizetype length = field.size();
        while (length > 0 && field[length - 1] == '\0')
            --length;
        const QByteArray chars = field.left(length);
        d.Line(at, QLatin1String(name),
            QStringLiteral("%1 (%2 bytes%3)")
                .arg(Quoted(QString::fromLatin1(chars)))
                .arg(chars.size())
                .arg(length == size ? QStringLiteral(", fills the field") : QString()));
        if (needs_zero && length == size)
            d.Problem(at, QLatin1String(name), QStringLiteral("the field has no closing 0 byte"));
    };

    quad(0x028, "Eth_IP_Address");
    quad(0x02C, "Eth_Subnet_Mask");
    quad(0x030, "Eth_Gateway");
    num(0x036, "Eth_TCP_Port", d.U16(0x036));
    num(0x038, "Eth_UDP_Port", d.U16(0x038));
    text(0x214, 512, "Mobile_Init_Text", false);
    text(0x47C, 32, "WiFi_SSID_Text", false);
    text(0x49C, 64, "WiFi_Password_Text", false);
    const uint16_t flags = d.U16(0x4E8);
    d.Line(0x4E8, QStringLiteral("DHCP_Client_Flags"),
        QStringLiteral("%1 (cable DHCP %2, Wi-Fi DHCP %3)")
            .arg(Hex(flags, 4), flags & 1 ? QStringLiteral("on") : QStringLiteral("off"),
                flags & 2 ? QStringLiteral("on") : QStringLiteral("off")));
    if (flags & ~3u)
        d.Problem(0x4E8, QStringLiteral("DHCP_Client_Flags"), QStringLiteral("unknown bits are set"));
    num(0x4EA, "WiFi_DHCP_Server", d.U8(0x4EA));
    num(0x4EB, "WiFi_Security", d.U8(0x4EB));
    quad(0x4EC, "WiFi_DHCP_First_IP");
    quad(0x4F0, "WiFi_DHCP_Mask");
    num(0x4F4, "WiFi_DHCP_Lease", d.U32(0x4F4));
    num(0x4F8, "WiFi_Max_Clients", d.U8(0x4F8));
    num(0x4F9, "WiFi_Mode", d.U8(0x4F9));
    num(0x4FA, "WiFi_Channel_No", d.U8(0x4FA));
    num(0x4FB, "WiFi_Auto_Channel", d.U8(0x4FB));
    quad(0x4FC, "WiFi_IP_Address");
    quad(0x500, "WiFi_Subnet_Mask");
    quad(0x504, "WiFi_Gateway");
    quad(0x508, "WiFi_IP2_Address");
    quad(0x50C, "WiFi_IP2_Subnet_Mask");
    quad(0x510, "WiFi_IP2_Gateway");
    text(0x514, 32, "Device_Name", true);
    quad(0x53C, "DNS_Secondary");
    quad(0x58C, "DNS_Primary");
    const uint32_t base = d.U32(0x590);
    d.Line(0x590, QStringLiteral("Bank2_Base"), Hex(base));
    if (base != Bank2_Device_Address)
        d.Problem(0x590, QStringLiteral("Bank2_Base"), QStringLiteral("is not %1").arg(Hex(Bank2_Device_Address)));
    const uint32_t stored = d.U32(Bank1_Checksum_Offset);
    const uint32_t sum = Bank1_Checksum(b);
    d.Line(Bank1_Checksum_Offset, QStringLiteral("Bank1_Checksum"),
        QStringLiteral("%1 (%2)").arg(stored).arg(stored == sum ? QStringLiteral("correct")
                                                                : QStringLiteral("the bytes sum to %1").arg(sum)));
    if (stored != sum)
        d.Problem(Bank1_Checksum_Offset, QStringLiteral("Bank1_Checksum"),
            QStringLiteral("holds %1 but the bytes 0x000 to 0x7FB sum to %2").arg(stored).arg(sum));
}

// ---- bank 2 ----

class Bank2_Dumper : public Dumper {
public:
    using Dumper::Dumper;

    qsizetype end_ = Bank2_Header_Size; // the furthest byte any reference reaches

    void Cover(qsizetype end) { end_ = std::max(end_, end); }

    bool Inside(uint32_t address, qsizetype bytes) const
    {
        return address >= Bank2_Device_Address && qsizetype(address - Bank2_Device_Address) + bytes <= b_.size();
    }

    QString Decode(qsizetype at, qsizetype len, qsizetype field_at, const QString& name)
    {
        const QByteArray raw = b_.mid(at, len);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(raw);
        if (decoder.hasError())
            Problem(field_at, name, QStringLiteral("the text is not valid UTF-8"));
        return text;
    }

    // A text referenced by an address alone; it runs to its 0 byte.
    // Returns its length, or -1 when the reference is broken.
    qsizetype Plain(qsizetype at, const QString& name, qsizetype expected_len = -1)
    {
        const uint32_t address = U32(at);
        if (!Inside(address, 1)) {
            Line(at, name, Hex(address));
            Problem(at, name, QStringLiteral("the address %1 is outside the file").arg(Hex(address)));
            return -1;
        }
        const qsizetype start = address - Bank2_Device_Address;
        const qsizetype zero = b_.indexOf('\0', start);
        if (zero < 0) {
            Line(at, name, Hex(address));
            Problem(at, name, QStringLiteral("the text at %1 has no closing 0 byte").arg(Hex(address)));
            return -1;
        }
        const qsizetype len = zero - start;
        Line(at, name, QStringLiteral("%1 -> %2 (%3 bytes)").arg(Hex(address), Quoted(Decode(start, len, at, name))).arg(len));
        if (expected_len >= 0 && expected_len != len)
            Problem(at, name, QStringLiteral("the stored length is %1 but the text has %2 bytes").arg(expected_len).arg(len));
        if (start != Shared_Empty_Text)
            Cover(zero + 1);
        return len;
    }

    // A 12-byte descriptor: address, length, address again.
    void Descriptor(qsizetype at, const QString& name)
    {
        const uint32_t address = U32(at);
        const int32_t len = int32_t(U32(at + 4));
        const uint32_t again = U32(at + 8);
        if (address != again)
            Problem(at, name, QStringLiteral("the two addresses differ (%1 and %2)").arg(Hex(address), Hex(again)));
        if (address == 0) {
            Line(at, name, QStringLiteral("none (length %1)").arg(len));
            if (len != 0)
                Problem(at, name, QStringLiteral("a null reference with length %1").arg(len));
            return;
        }
        if (len <= 0 || !Inside(address, qsizetype(len) + 1)) {
            Line(at, name, QStringLiteral("%1 length %2").arg(Hex(address)).arg(len));
            Problem(at, name, QStringLiteral("the text at %1 with length %2 does not lie inside the file").arg(Hex(address)).arg(len));
            return;
        }
        const qsizetype start = address - Bank2_Device_Address;
        Line(at, name, QStringLiteral("%1 -> %2 (%3 bytes)").arg(Hex(address), Quoted(Decode(start, len, at, name))).arg(len));
        if (b_[start + len] != '\0')
            Problem(at, name, QStringLiteral("the text does not end with a 0 byte after its %1 bytes").arg(len));
        else if (b_.indexOf('\0', start) != start + len)
            Problem(at, name, QStringLiteral("the text holds a 0 byte before its stated end"));
        Cover(start + len + 1);
    }

    void Num(qsizetype at, const QString& name, uint32_t value) { Line(at, name, QString::number(value)); }

    void Fixed(qsizetype at, const QString& name, uint32_t value, uint32_t expected)
    {
        Num(at, name, value);
        if (value != expected)
            Problem(at, name, QStringLiteral("is %1, expected %2").arg(value).arg(expected));
    }

    // The offset of a list of count items of size bytes, or -1 when it does
    // not lie inside the file.
    qsizetype List(qsizetype at, const QString& name, int32_t count, qsizetype size)
    {
        const uint32_t address = U32(at);
        Line(at, name, Hex(address));
        if (count <= 0)
            return -1;
        if (!Inside(address, count * size)) {
            Problem(at, name, QStringLiteral("the list of %1 entries at %2 does not lie inside the file").arg(count).arg(Hex(address)));
            return -1;
        }
        const qsizetype start = address - Bank2_Device_Address;
        if (start < Bank2_Header_Size)
            Problem(at, name, QStringLiteral("the list overlaps the header"));
        Cover(start + count * size);
        return start;
    }

    int32_t Count(qsizetype at, const QString& name)
    {
        const int32_t count = int32_t(U32(at));
        Num(at, name, uint32_t(count));
        if (count < 0 || count > 50) {
            Problem(at, name, QStringLiteral("%1 is not a row count from 0 to 50").arg(count));
            return 0;
        }
        return count;
    }
};

void Dump_Bank2(Bank2_Dumper& d)
{
    const QByteArray& b = d.b_;
    const auto S = [](const char* s) { return QLatin1String(s); };
    d.Fixed(0, S("Mode"), d.U32(0), 0);
    d.Num(4, S("Time_Poll"), d.U32(4));
    d.Plain(8, S("Server_Address_Add"));
    d.Num(12, S("Server_Port"), d.U16(12));
    d.Line(14, S("Connect_Data.Struct_ID"), Quoted(QString::fromLatin1(b.mid(14, 4))));
    d.Fixed(18, S("Connect_Data.Struct_Version"), d.U32(18), 0);
    d.Fixed(22, S("Connect_Data.MQTTVersion"), d.U8(22), 4);
    d.Descriptor(23, S("Connect_Data.ClientID"));
    d.Num(35, S("Connect_Data.KeepAliveInterval"), d.U16(35));
    d.Num(37, S("Connect_Data.CleanSession"), d.U8(37));
    d.Num(38, S("Connect_Data.WillFlag"), d.U8(38));
    d.Line(39, S("Will.Struct_ID"), Quoted(QString::fromLatin1(b.mid(39, 4))));
    d.Fixed(43, S("Will.Struct_Version"), d.U32(43), 0);
    d.Descriptor(47, S("Will.TopicName"));
    d.Descriptor(59, S("Will.WillMessage"));
    d.Num(71, S("Will.Retained"), d.U8(71));
    d.Num(72, S("Will.QoS"), d.U8(72));
    d.Descriptor(73, S("Connect_Data.Username"));
    d.Descriptor(85, S("Connect_Data.Password"));
    const int32_t filters = d.Count(97, S("Topic_Filter_Count"));
    const qsizetype filters_at = d.List(101, S("Topic_Filters_Add"), filters, Descriptor_Size);
    const qsizetype qos_at = d.List(105, S("Topic_Filter_QoS_Add"), filters, 4);
    const qsizetype subscribe_at = d.List(109, S("Subscribe_Data_Add"), filters, Subscribe_Entry_Size);
    const int32_t publish = d.Count(113, S("Publish_Topic_Count"));
    const qsizetype publish_at = d.List(117, S("Publish_Data_Add"), publish, Publish_Entry_Size);
    d.Num(121, S("TLS_Flag"), d.U32(121));
    d.Num(125, S("TLS_Server_Authentication"), d.U32(125));
    d.Plain(129, S("TLS_Server_Cert_Add"), d.U32(133));
    d.Num(133, S("TLS_Server_Cert_Len"), d.U32(133));
    d.Num(137, S("TLS_Client_Authentication"), d.U32(137));
    d.Plain(141, S("TLS_Client_Cert_Add"), d.U32(145));
    d.Num(145, S("TLS_Client_Cert_Len"), d.U32(145));
    d.Plain(149, S("TLS_Client_Key_Add"), d.U32(153));
    d.Num(153, S("TLS_Client_Key_Len"), d.U32(153));
    d.Fixed(157, S("TLS_Client_Key_Password"), d.U32(157), 0);
    d.Plain(161, S("TLS_Client_Key_Add_Pass"));
    d.Plain(165, S("NTP_Server_Address_Add"));
    d.Num(169, S("NTP_Server_Poll"), d.U32(169));
    d.Num(173, S("onconnectFlag"), d.U8(173));
    d.Descriptor(174, S("onconnect.topicName"));
    d.Descriptor(186, S("onconnect.conn_message"));
    d.Num(198, S("onconnect.reteined"), d.U8(198));
    d.Fixed(199, S("onconnect.qos"), d.U8(199), 0);
    d.Descriptor(200, S("topic_answer_dali"));
    if (b[212] != '\0')
        d.Problem(212, S("shared empty text"), QStringLiteral("the byte is not 0"));

    for (int i = 0; i < filters; ++i) {
        const QString row = QStringLiteral("subscribe[%1].").arg(i + 1);
        if (filters_at >= 0)
            d.Descriptor(filters_at + 12 * i, row + S("Topic"));
        if (qos_at >= 0)
            d.Line(qos_at + 4 * i, row + S("QoS"), QString::number(int32_t(d.U32(qos_at + 4 * i))));
        if (subscribe_at < 0)
            continue;
        const qsizetype e = subscribe_at + Subscribe_Entry_Size * i;
        d.Fixed(e, row + S("Position"), d.U32(e), 0);
        d.Fixed(e + 4, row + S("Length"), d.U32(e + 4), 0);
        d.Fixed(e + 8, row + S("Type_SubData"), d.U32(e + 8), 0);
        d.Plain(e + 12, row + S("Input_Template_Add"));
        d.Plain(e + 16, row + S("Output_Template_Add"));
        d.Line(e + 20, row + S("IP_Address"), Address_Number_Text(d.U32(e + 20)));
        d.Num(e + 24, row + S("Port"), d.U16(e + 24));
        const uint8_t proto = d.U8(e + 26);
        d.Line(e + 26, row + S("Proto"), QStringLiteral("%1 (%2)").arg(proto).arg(proto == 1 ? S("UDP") : S("TCP")));
    }
    for (int i = 0; publish_at >= 0 && i < publish; ++i) {
        const QString row = QStringLiteral("publish[%1].").arg(i + 1);
        const qsizetype e = publish_at + Publish_Entry_Size * i;
        d.Plain(e, row + S("Desc_Add"));
        d.Descriptor(e + 4, row + S("Publish_Topic"));
        d.Num(e + 16, row + S("Retained"), d.U8(e + 16));
        d.Line(e + 17, row + S("QoS"), QString::number(int32_t(d.U32(e + 17))));
        d.Plain(e + 21, row + S("Input_Template_Add"));
        d.Plain(e + 25, row + S("Output_Template_Add"));
        d.Line(e + 29, row + S("Source_IP_Address"), Address_Number_Text(d.U32(e + 29)));
        d.Fixed(e + 33, row + S("Position"), d.U32(e + 33), 0);
        d.Fixed(e + 37, row + S("Length"), d.U16(e + 37), 0);
        d.Fixed(e + 39, row + S("Type_Data"), d.U16(e + 39), 0);
        d.Num(e + 41, row + S("Timer"), d.U32(e + 41));
        const uint32_t options = d.U32(e + 45);
        QStringList on;
        if (options & 1)
            on << S("on change");
        if (options & 2)
            on << S("on command");
        if (options & 4)
            on << S("on timer");
        d.Line(e + 45, row + S("Options"), QStringLiteral("%1 (%2)").arg(options).arg(on.isEmpty() ? S("none") : on.join(S(", "))));
        if (options & ~7u)
            d.Problem(e + 45, row + S("Options"), QStringLiteral("unknown bits are set"));
    }
    if (d.end_ < b.size())
        d.Problem(d.end_, S("end"),
            QStringLiteral("%1 bytes after the last referenced text belong to nothing").arg(b.size() - d.end_));
}

} // namespace

Bank_Kind Detect_Bank(const QByteArray& bytes)
{
    if (bytes.size() >= Bank2_Header_Size && bytes.mid(14, 4) == "MQTC" && bytes.mid(39, 4) == "MQTW")
        return Bank_Kind::Bank2;
    if (bytes.size() == Bank1_Size)
        return Bank_Kind::Bank1;
    return Bank_Kind::Unknown;
}

Bank_Dump Dump_Bank(const QByteArray& bytes)
{
    Bank_Dump dump;
    dump.Kind = Detect_Bank(bytes);
    if (dump.Kind == Bank_Kind::Bank1) {
        Dumper d(bytes, dump);
        Dump_Bank1(d);
    } else if (dump.Kind == Bank_Kind::Bank2) {
        if (bytes.size() > Bank2_Max_Size)
            dump.Problems << QStringLiteral("the file has %1 bytes, more than the %2 of bank 2").arg(bytes.size()).arg(Bank2_Max_Size);
        Bank2_Dumper d(bytes, dump);
        Dump_Bank2(d);
    } else {
        dump.Problems << QStringLiteral(
            "%1 bytes: neither a bank 1 (2048 bytes) nor a bank 2 (\"MQTC\" at offset 14, \"MQTW\" at 39)")
                             .arg(bytes.size());
    }
    return dump;
}

} // namespace velota
