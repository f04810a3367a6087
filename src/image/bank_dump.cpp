/*
 * Decodes a device bank file into readable lines and a list of problems, each tagged with its
 * offset in the file. Dump_Bank picks bank 1 or bank 2 from the bytes and sends them through a
 * Dumper that appends to the Bank_Dump's Lines, Problems and Texts. Bank 1 is checked against what
 * Serialise_Bank1 writes for a default record. Bank 2 is read into a TMQTT while it is printed;
 * Finish then compares every stored address and the whole file with what Assign_Places and
 * Serialise_Bank2 produce for that record. Dump_Compiled_Bank2 runs the same bank-2 reader over
 * chosen rows only, with no whole-image checks.
 */
#include "image/bank_dump.h"

#include "common/shown_text.h"

#include "project/topic_schema.h"

#include "image/bank1_record.h"
#include "image/bank2_layout.h"
#include "image/byte_writer.h"
#include "image/mqtt_record.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <functional>
#include <vector>

namespace velota {
namespace {

// The entries' fields that a topic attribute fills are named as the
// attribute (an entry's Position is always 0, whatever the file carries).
QString Pub_Name(Publish_Attribute a) { return QLatin1String(Attribute_Of(a).Name); }
QString Sub_Name(Subscribe_Attribute a) { return QLatin1String(Attribute_Of(a).Name); }

// Eight hex digits by default, in upper case with a lower-case prefix: 0x1a2b gives "0X00001A2B"
// after toUpper, and the replace turns it into "0x00001A2B".
QString Hex(uint32_t v, int width = 8)
{
    return QStringLiteral("0x%1").arg(v, width, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
}

// Texts come from the file: shown with whatever could steer a terminal escaped.
QString Quoted(const QString& text) { return Shown_Text(text); }

// The four bytes are printed in file order, so the caller must keep at + 3 inside the array.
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

// Holds the bytes and the output by reference, so neither may be destroyed while the Dumper is in
// use; the members are public so that the free dump functions can read them.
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

    // None of these readers checks bounds, so callers pass only offsets they have already checked
    // against the file size.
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
    // A differing range gives one problem that states its size, with no offset of the first
    // differing byte.
    for (const auto& r : reserved) {
        if (b.mid(r.at, r.size) != expected.mid(r.at, r.size))
            d.Problem(r.at, QStringLiteral("reserved"),
                QStringLiteral("%1 bytes differ from their fixed content").arg(r.size));
    }

    // Prints the four bytes at the offset in file order, as Dotted does.
    const auto quad = [&](qsizetype at, const char* name) { d.Line(at, QLatin1String(name), Dotted(b, at)); };
    const auto num = [&](qsizetype at, const char* name, uint32_t v) {
        d.Line(at, QLatin1String(name), QString::number(v));
    };
    // A bank-1 text is one byte per character, zero-filled behind. A 0 byte
    // inside it is the low byte of a character above U+00FF, not its end.
    const auto text = [&](qsizetype at, qsizetype size, const char* name, bool needs_zero) {
        // Trailing zeros are trimmed. A 4-byte field "AB\0\0" gives length 2. A field "ABCD" gives
        // length 4, which "fills the field" and, for Device_Name, raises a problem.
        const QByteArray field = b.mid(at, size);
        qsizetype length = field.size();
        while (length > 0 && field[length - 1] == '\0')
            --length;
        const QByteArray chars = field.left(length);
        // The span records the offset and the trimmed length, so a caller can find the text's own
        // bytes without the zero fill.
        d.out_.Texts << Text_Span{at, length};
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
    // Bit 0 is cable DHCP and bit 1 is Wi-Fi DHCP. 0x0003 shows both on; a value such as 0x0004
    // also raises the unknown-bits problem.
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

    // Every compile that reads ParGen.xml writes the start-up text and fills
    // the Wi-Fi fields by mode; without that file the record keeps its
    // defaults throughout.
    const uint8_t mode = d.U8(0x4F9);
    // The first byte of Mobile_Init_Text picks which set of rules applies: empty means a record
    // built without ParGen.xml, anything else means a full compile.
    if (b.at(0x214) == '\0') {
        TBank1_Record unread;
        // Bank2_Base is set even in a record that was never read, so the default record gets it
        // before the comparison. The bytes from Bank1_Checksum_Offset on are left out because they
        // follow from the rest and are checked at the end.
        unread.Bank2_Base = Bank2_Device_Address;
        if (b.left(Bank1_Checksum_Offset) != Serialise_Bank1(unread).left(Bank1_Checksum_Offset))
            d.Problem(0x214, QStringLiteral("Mobile_Init_Text"),
                QStringLiteral("is empty, which only a record with every other field at its default has"));
    } else {
        if (!b.mid(0x214, 4).startsWith("PIN="))
            d.Problem(0x214, QStringLiteral("Mobile_Init_Text"), QStringLiteral("does not begin with \"PIN=\""));
        // The 15 bytes from 0x4EA run from WiFi_DHCP_Server through WiFi_Max_Clients, and the
        // check also covers the two channel bytes that follow; only mode 0 (Access Point) may set
        // any of them.
        if (mode != 0 && (b.mid(0x4EA, 15) != QByteArray(15, '\0') || d.U8(0x4FA) != 0 || d.U8(0x4FB) != 0))
            d.Problem(0x4EA, QStringLiteral("access-point fields"),
                QStringLiteral("are not all 0, though WiFi_Mode %1 is not Access Point").arg(mode));
        // With channel 0 the auto-channel byte must be 1; with channel 6 it must be 0.
        if (mode == 0 && d.U8(0x4FB) != (d.U8(0x4FA) == 0 ? 1 : 0))
            d.Problem(0x4FB, QStringLiteral("WiFi_Auto_Channel"),
                QStringLiteral("is %1 with WiFi_Channel_No %2; it is 1 exactly when the channel is 0")
                    .arg(d.U8(0x4FB))
                    .arg(d.U8(0x4FA)));
        // The 16 bytes from 0x504 hold WiFi_Gateway and the three WiFi_IP2 fields; only mode 1
        // (Client Mode) may set them.
        if (mode != 1 && b.mid(0x504, 16) != QByteArray(16, '\0'))
            d.Problem(0x504, QStringLiteral("WiFi_Gateway and WiFi_IP2 fields"),
                QStringLiteral("are not all 0, though WiFi_Mode %1 is not Client Mode").arg(mode));
    }
    const uint32_t base = d.U32(0x590);
    d.Line(0x590, QStringLiteral("Bank2_Base"), Hex(base));
    if (base != Bank2_Device_Address)
        d.Problem(0x590, QStringLiteral("Bank2_Base"), QStringLiteral("is not %1").arg(Hex(Bank2_Device_Address)));
    // Both the stored and the computed sum are printed, so the line also shows the right value
    // when the two differ.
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

// A text held with an _Add field, as a place in a record.
struct Plain_Ref {
    // Points into the record at the text's bytes and at the offset field that the layout fills in
    // for it.
    QByteArray* text;
    uint32_t* add;
};
using Plain_Of = std::function<Plain_Ref(TMQTT&)>;
using Descriptor_Of = std::function<TMQTTString&(TMQTT&)>;

// Reads bank 2 into the compiler's own record while it prints it, so that
// the compiler's layout can then say where every text belongs.
class Bank2_Dumper : public Dumper {
public:
    // Keeps one flag per file byte for what a field or text has claimed; the header is claimed
    // from the start because every header byte is read at a fixed offset.
    Bank2_Dumper(const QByteArray& bytes, Bank_Dump& out) : Dumper(bytes, out), covered_(std::size_t(bytes.size()), false)
    {
        Cover(0, Bank2_Header_Size);
    }

    // Filled field by field as Dump_Bank2 goes. Rows that are skipped or unreadable keep their
    // default values.
    TMQTT read;            // the record as the file holds it
    // Cleared when a reference or count cannot be followed; Finish then skips the address and
    // image comparisons, since the record would be wrong.
    bool complete = true; // every reference could be followed
    const Dump_Rows* only = nullptr; // a partial dump of a compiled image: no checks

    // A null list shows every row. Otherwise a row is shown only when its index is within the list
    // and its entry is true, so rows beyond the list are hidden.
    static bool Shown(const QList<bool>* rows, int i) { return !rows || (i < rows->size() && rows->at(i)); }

    // The text a header field refers to in an image of the compile, or
    // nullopt when the reference does not lead to one.
    static std::optional<QByteArrayView> Header_Text(const QByteArray& b, qsizetype at, bool descriptor)
    {
        // A descriptor needs its address and length (8 bytes); a plain reference needs its address
        // (4 bytes).
        if (at + (descriptor ? 8 : 4) > b.size())
            return std::nullopt;
        const uint32_t address = Get_U32(b, at);
        // A null descriptor gives a null view, which Same_Header_Text tells apart from a non-null
        // empty text.
        if (descriptor && address == 0)
            return QByteArrayView();
        // The lower bound is checked first, so the unsigned subtraction cannot wrap.
        if (address < Bank2_Device_Address || address - Bank2_Device_Address >= uint32_t(b.size()))
            return std::nullopt;
        const qsizetype start = address - Bank2_Device_Address;
        if (descriptor) {
            const int32_t len = int32_t(Get_U32(b, at + 4));
            if (len < 0 || start + len > b.size())
                return std::nullopt;
            return QByteArrayView(b).sliced(start, len);
        }
        // A plain text ends at the first 0 byte from its start; with no 0 byte left in the file
        // there is no text.
        const qsizetype zero = b.indexOf('\0', start);
        if (zero < 0)
            return std::nullopt;
        return QByteArrayView(b).sliced(start, zero - start);
    }

    // In a partial dump, a header field whose bytes the other image holds
    // too is skipped. Four bytes are compared whatever the field's width:
    // more bytes than the field's can only keep a line that could go.
    void Line(qsizetype at, const QString& name, const QString& value)
    {
        // This hides Dumper::Line without being virtual. Num, Fixed, Small and List go through it,
        // while Plain and Descriptor call Dumper::Line directly so that their text lines are never
        // dropped.
        if (only && only->Against && at < Bank2_Header_Size) {
            // A field in the last three header bytes compares only up to the header's end.
            const qsizetype width = std::min<qsizetype>(4, Bank2_Header_Size - at);
            if (only->Against->size() >= Bank2_Header_Size
                && QByteArrayView(b_).sliced(at, width) == QByteArrayView(*only->Against).sliced(at, width))
                return;
        }
        Dumper::Line(at, name, value);
    }

    // In a partial dump, a header text the other image holds too is skipped.
    // A text's line is shown through Dumper::Line: equal addresses say
    // nothing of the texts behind them.
    bool Same_Header_Text(qsizetype at, bool descriptor) const
    {
        if (!only || !only->Against || at >= Bank2_Header_Size)
            return false;
        const auto mine = Header_Text(b_, at, descriptor);
        const auto theirs = Header_Text(*only->Against, at, descriptor);
        // Both references must resolve. A null descriptor and a non-null empty text count as
        // different even though both views are empty.
        return mine && theirs && mine->isNull() == theirs->isNull() && *mine == *theirs;
    }

    bool Inside(uint32_t address, qsizetype bytes) const
    {
        // With a 15-byte file, address base+10 with 5 bytes is inside; base+10 with 6 bytes is
        // not.
        return address >= Bank2_Device_Address && qsizetype(address - Bank2_Device_Address) + bytes <= b_.size();
    }

    void Cover(qsizetype start, qsizetype bytes)
    {
        // There is no bounds check here, so callers pass only ranges that Inside or indexOf has
        // already confirmed.
        std::fill(covered_.begin() + start, covered_.begin() + start + bytes, true);
    }

    QString Decode(qsizetype at, qsizetype len, qsizetype field_at, const QString& name)
    {
        const QByteArray raw = b_.mid(at, len);
        // A new decoder for each text keeps one text's invalid tail from affecting the next. The
        // decoded text is returned even when it is invalid, with a problem reported.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(raw);
        if (decoder.hasError())
            Problem(field_at, name, QStringLiteral("the text is not valid UTF-8"));
        out_.Texts << Text_Span{at, len};
        return text;
    }

    // A text referenced by an address alone; it runs to its 0 byte.
    void Plain(qsizetype at, const QString& name, const Plain_Of& field, qsizetype expected_len = -1)
    {
        // Only header fields can be skipped this way; row entries lie beyond the header, where
        // Same_Header_Text always answers false.
        if (Same_Header_Text(at, false))
            return;
        // The place is recorded before the reference is checked, so Finish compares every address;
        // the value the compile would write is read from the record after Assign_Places.
        places_.push_back({at, name, [field](TMQTT& m) { return Bank2_Device_Address + *field(m).add; }});
        const uint32_t address = U32(at);
        if (!Inside(address, 1)) {
            Dumper::Line(at, name, Hex(address));
            Problem(at, name, QStringLiteral("the address %1 is outside the file").arg(Hex(address)));
            complete = false;
            return;
        }
        const qsizetype start = address - Bank2_Device_Address;
        const qsizetype zero = b_.indexOf('\0', start);
        if (zero < 0) {
            Dumper::Line(at, name, Hex(address));
            Problem(at, name, QStringLiteral("the text at %1 has no closing 0 byte").arg(Hex(address)));
            complete = false;
            return;
        }
        // An address of base+300 with the 0 byte at offset 305 gives a length of 5, and 6 bytes
        // are covered, including the terminator.
        const qsizetype len = zero - start;
        Dumper::Line(at, name, QStringLiteral("%1 -> %2 (%3 bytes)").arg(Hex(address), Quoted(Decode(start, len, at, name))).arg(len));
        // Only the TLS texts pass a length, taken from their _Len field, which counts the bytes
        // before the 0 byte.
        if (expected_len >= 0 && expected_len != len)
            Problem(at, name, QStringLiteral("the stored length is %1 but the text has %2 bytes").arg(expected_len).arg(len));
        *field(read).text = b_.mid(start, len);
        Cover(start, len + 1);
    }

    // A 12-byte descriptor: address, length, address again.
    void Descriptor(qsizetype at, const QString& name, const Descriptor_Of& field)
    {
        if (Same_Header_Text(at, true))
            return;
        places_.push_back({at, name, [field](TMQTT& m) {
                               const TMQTTString& s = field(m);
                               // A null descriptor stays 0 in the compile's layout, not base + 0.
                               return s.Address == 0 ? 0 : Bank2_Device_Address + s.Address;
                           }});
        const uint32_t address = U32(at);
        const int32_t len = int32_t(U32(at + 4));
        const uint32_t again = U32(at + 8);
        // A mismatch is only reported; the first address is the one that is followed.
        if (address != again)
            Problem(at, name, QStringLiteral("the two addresses differ (%1 and %2)").arg(Hex(address), Hex(again)));
        if (address == 0) {
            Dumper::Line(at, name, QStringLiteral("none (length %1)").arg(len));
            if (len != 0)
                Problem(at, name, QStringLiteral("a null reference with length %1").arg(len));
            return;
        }
        // A non-null descriptor with length 0 is rejected too. The extra byte makes room for the
        // terminator, which is checked next and covered.
        if (len <= 0 || !Inside(address, qsizetype(len) + 1)) {
            Dumper::Line(at, name, QStringLiteral("%1 length %2").arg(Hex(address)).arg(len));
            Problem(at, name, QStringLiteral("the text at %1 with length %2 does not lie inside the file").arg(Hex(address)).arg(len));
            complete = false;
            return;
        }
        const qsizetype start = address - Bank2_Device_Address;
        Dumper::Line(at, name, QStringLiteral("%1 -> %2 (%3 bytes)").arg(Hex(address), Quoted(Decode(start, len, at, name))).arg(len));
        // With length 5, a 0 byte at start + 5 is required, and a 0 byte at start + 2 is reported
        // as an early end. The text is still taken with all 5 bytes.
        if (b_[start + len] != '\0')
            Problem(at, name, QStringLiteral("the text does not end with a 0 byte after its %1 bytes").arg(len));
        else if (b_.indexOf('\0', start) != start + len)
            Problem(at, name, QStringLiteral("the text holds a 0 byte before its stated end"));
        field(read).CString = b_.mid(start, len);
        Cover(start, len + 1);
    }

    // Because this goes through Line, a header number that equals the other image is dropped in a
    // partial dump.
    void Num(qsizetype at, const QString& name, uint32_t value) { Line(at, name, QString::number(value)); }

    void Fixed(qsizetype at, const QString& name, uint32_t value, uint32_t expected)
    {
        Num(at, name, value);
        if (value != expected)
            Problem(at, name, QStringLiteral("is %1, expected %2").arg(value).arg(expected));
    }

    // A switch (largest 1) or a QoS level (largest 2).
    uint8_t Small(qsizetype at, const QString& name, uint8_t largest)
    {
        // The value is returned even when it is out of range, so the record holds what the file
        // holds and the later comparisons stay exact.
        const uint8_t value = U8(at);
        Num(at, name, value);
        if (value > largest)
            Problem(at, name, QStringLiteral("is %1; the compile writes only 0 to %2 here").arg(value).arg(largest));
        return value;
    }

    // Checks the text already stored in the record, so it must come after the call that read the
    // field; an unread field is empty and passes.
    void No_Line_Breaks(qsizetype at, const QString& name, const QByteArray& text)
    {
        if (text.contains('\r') || text.contains('\n'))
            Problem(at, name, QStringLiteral("the text holds a line break, which the compile removes here"));
    }

    // The offset of a list of count items of size bytes, or -1 when it does
    // not lie inside the file.
    qsizetype List(qsizetype at, const QString& name, int32_t count, qsizetype size, uint32_t TMQTT::*add)
    {
        // The place is recorded even for an empty list, so Finish still compares its address with
        // the layout.
        places_.push_back({at, name, [add](TMQTT& m) { return Bank2_Device_Address + m.*add; }});
        const uint32_t address = U32(at);
        Line(at, name, Hex(address));
        // For an empty list the address is printed but not followed, and nothing is covered.
        if (count <= 0)
            return -1;
        // Count limits count to 0..50, so count * size stays small.
        if (!Inside(address, count * size)) {
            Problem(at, name, QStringLiteral("the list of %1 entries at %2 does not lie inside the file").arg(count).arg(Hex(address)));
            complete = false;
            return -1;
        }
        const qsizetype start = address - Bank2_Device_Address;
        // An overlap is reported, but the list is still read and covered.
        if (start < Bank2_Header_Size)
            Problem(at, name, QStringLiteral("the list overlaps the header"));
        Cover(start, count * size);
        return start;
    }

    int32_t Count(qsizetype at, const QString& name)
    {
        // The value is read as signed, so 0xFFFFFFFF shows as -1 and is rejected. Returning 0
        // makes the following List calls yield -1, so no rows are read.
        const int32_t count = int32_t(U32(at));
        Num(at, name, uint32_t(count));
        if (count < 0 || count > 50) {
            Problem(at, name, QStringLiteral("%1 is not a row count from 0 to 50").arg(count));
            complete = false;
            return 0;
        }
        return count;
    }

    // Bytes no field or text claims, then every address compared with the
    // place the compiler's own layout gives the same content, then the bytes
    // the compiler's serialiser writes for the record compared with the file.
    void Finish()
    {
        // Every run of unclaimed bytes is one range. A file with gaps at 300..303 and 400..409
        // gives "4 bytes" and "10 bytes"; only the first eight ranges are listed, then a count of
        // the rest.
        int runs = 0;
        for (qsizetype i = 0; i < b_.size();) {
            if (covered_[std::size_t(i)]) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < b_.size() && !covered_[std::size_t(end)])
                ++end;
            if (++runs <= 8)
                Problem(i, QStringLiteral("unreferenced"), QStringLiteral("%1 bytes belong to no field or text").arg(end - i));
            i = end;
        }
        if (runs > 8)
            Problem(b_.size(), QStringLiteral("unreferenced"), QStringLiteral("%1 more such ranges").arg(runs - 8));
        // Without every text read, Assign_Places would lay out a different record, so the address
        // comparison would be misleading.
        if (!complete)
            return;
        // Works on a copy so that read keeps the addresses as the file holds them.
        TMQTT placed = read;
        const uint64_t length = Assign_Places(placed);
        for (const Place& p : places_) {
            const uint32_t want = p.written(placed);
            if (U32(p.at) != want)
                Problem(p.at, p.name, QStringLiteral("holds %1; for this content the compile writes %2").arg(Hex(U32(p.at)), Hex(want)));
        }
        // The serialised comparison runs only on an image with no problem so far, including
        // Dump_Bank's size problem, so it reports only differences nothing else explains.
        if (!out_.Problems.isEmpty() || length > uint64_t(Bank2_Max_Size))
            return;
        const QByteArray want = Serialise_Bank2(placed, qsizetype(length));
        if (want == b_)
            return;
        // Finds the first differing offset. When one image is a prefix of the other, this is the
        // shorter length.
        qsizetype at = 0;
        while (at < want.size() && at < b_.size() && want[at] == b_[at])
            ++at;
        Problem(at, QStringLiteral("image"),
            QStringLiteral("differs from what the compile writes for these values (%1 bytes, %2 expected)").arg(b_.size()).arg(want.size()));
    }

private:
    // One address field in the file: its offset, its name, and how to get the value the compile
    // writes from a laid-out record.
    struct Place {
        qsizetype at;
        QString name;
        std::function<uint32_t(TMQTT&)> written;
    };
    std::vector<Place> places_;
    std::vector<bool> covered_;
};

// Reads the header at fixed offsets, then the subscribe rows and the publish rows. Each value goes
// into d.read before or while it is printed, because Finish rebuilds the image from that record.
void Dump_Bank2(Bank2_Dumper& d)
{
    const QByteArray& b = d.b_;
    TMQTT& m = d.read;
    TMQTTPacket_ConnectData& c = m.Connect_Data;
    const auto S = [](const char* s) { return QLatin1String(s); };
    m.Mode = d.U32(0);
    d.Fixed(0, S("Mode"), m.Mode, 0);
    m.Time_Poll = d.U32(4);
    d.Num(4, S("Time_Poll"), m.Time_Poll);
    d.Plain(8, S("Server_Address_Add"), [](TMQTT& t) { return Plain_Ref{&t.Server_Address, &t.Server_Address_Add}; });
    m.Server_Port = d.U16(12);
    d.Num(12, S("Server_Port"), m.Server_Port);
    // Detect_Bank has already required "MQTC" here and "MQTW" at 39, so both IDs are only printed.
    d.Line(14, S("Connect_Data.Struct_ID"), Quoted(QString::fromLatin1(b.mid(14, 4))));
    c.Struct_Version = int32_t(d.U32(18));
    d.Fixed(18, S("Connect_Data.Struct_Version"), d.U32(18), 0);
    c.MQTTVersion = d.U8(22);
    // The compile writes MQTT protocol level 4; anything else is reported.
    d.Fixed(22, S("Connect_Data.MQTTVersion"), c.MQTTVersion, 4);
    d.Descriptor(23, S("Connect_Data.ClientID"), [](TMQTT& t) -> TMQTTString& { return t.Connect_Data.ClientID; });
    c.KeepAliveInterval = d.U16(35);
    d.Num(35, S("Connect_Data.KeepAliveInterval"), c.KeepAliveInterval);
    c.CleanSession = d.Small(37, S("Connect_Data.CleanSession"), 1);
    c.WillFlag = d.Small(38, S("Connect_Data.WillFlag"), 1);
    d.Line(39, S("Will.Struct_ID"), Quoted(QString::fromLatin1(b.mid(39, 4))));
    c.Will.Struct_Version = int32_t(d.U32(43));
    d.Fixed(43, S("Will.Struct_Version"), d.U32(43), 0);
    d.Descriptor(47, S("Will.TopicName"), [](TMQTT& t) -> TMQTTString& { return t.Connect_Data.Will.TopicName; });
    d.Descriptor(59, S("Will.WillMessage"), [](TMQTT& t) -> TMQTTString& { return t.Connect_Data.Will.WillMessage; });
    c.Will.Retained = d.Small(71, S("Will.Retained"), 1);
    c.Will.QoS = d.Small(72, S("Will.QoS"), 2);
    d.Descriptor(73, S("Connect_Data.Username"), [](TMQTT& t) -> TMQTTString& { return t.Connect_Data.Username; });
    d.Descriptor(85, S("Connect_Data.Password"), [](TMQTT& t) -> TMQTTString& { return t.Connect_Data.Password; });
    // One count sizes three parallel lists (topic descriptors, 4-byte QoS values and subscribe
    // entries), each at its own address.
    const int32_t filters = d.Count(97, S("Topic_Filter_Count"));
    const qsizetype filters_at = d.List(101, S("Topic_Filters_Add"), filters, Descriptor_Size, &TMQTT::Topic_Filters_Add);
    const qsizetype qos_at = d.List(105, S("Topic_Filter_QoS_Add"), filters, 4, &TMQTT::Topic_Filter_QoS_Add);
    const qsizetype subscribe_at = d.List(109, S("Subscribe_Data_Add"), filters, Subscribe_Entry_Size, &TMQTT::Subscribe_Data_Add);
    const int32_t publish = d.Count(113, S("Publish_Topic_Count"));
    const qsizetype publish_at = d.List(117, S("Publish_Data_Add"), publish, Publish_Entry_Size, &TMQTT::Publish_Data_Add);
    m.TLS_Flag = d.U32(121);
    d.Num(121, S("TLS_Flag"), m.TLS_Flag);
    m.TLS_Server_Authentication = d.U32(125);
    d.Num(125, S("TLS_Server_Authentication"), m.TLS_Server_Authentication);
    d.Plain(129, S("TLS_Server_Cert_Add"), [](TMQTT& t) { return Plain_Ref{&t.TLS_Server_Cert, &t.TLS_Server_Cert_Add}; }, d.U32(133));
    d.Num(133, S("TLS_Server_Cert_Len"), d.U32(133));
    m.TLS_Client_Authentication = d.U32(137);
    d.Num(137, S("TLS_Client_Authentication"), m.TLS_Client_Authentication);
    d.Plain(141, S("TLS_Client_Cert_Add"), [](TMQTT& t) { return Plain_Ref{&t.TLS_Client_Cert, &t.TLS_Client_Cert_Add}; }, d.U32(145));
    d.Num(145, S("TLS_Client_Cert_Len"), d.U32(145));
    d.Plain(149, S("TLS_Client_Key_Add"), [](TMQTT& t) { return Plain_Ref{&t.TLS_Client_Key, &t.TLS_Client_Key_Add}; }, d.U32(153));
    d.Num(153, S("TLS_Client_Key_Len"), d.U32(153));
    m.TLS_Client_Key_Password = d.U32(157);
    d.Fixed(157, S("TLS_Client_Key_Password"), m.TLS_Client_Key_Password, 0);
    d.Plain(161, S("TLS_Client_Key_Add_Pass"), [](TMQTT& t) { return Plain_Ref{&t.TLS_Client_Key_Pass, &t.TLS_Client_Key_Add_Pass}; });
    d.Plain(165, S("NTP_Server_Address_Add"), [](TMQTT& t) { return Plain_Ref{&t.NTP_Server_Address, &t.NTP_Server_Address_Add}; });
    m.NTP_Server_Poll = d.U32(169);
    d.Num(169, S("NTP_Server_Poll"), m.NTP_Server_Poll);
    m.onconnectFlag = d.Small(173, S("onconnectFlag"), 1);
    d.Descriptor(174, S("onconnect.topicName"), [](TMQTT& t) -> TMQTTString& { return t.onconnect.topicName; });
    d.Descriptor(186, S("onconnect.conn_message"), [](TMQTT& t) -> TMQTTString& { return t.onconnect.conn_message; });
    m.onconnect.reteined = d.Small(198, S("onconnect.reteined"), 1);
    // Read as a plain byte and required to be 0, unlike the other QoS bytes, which Small allows up
    // to 2.
    m.onconnect.qos = d.U8(199);
    d.Fixed(199, S("onconnect.qos"), m.onconnect.qos, 0);
    d.Descriptor(200, S("topic_answer_dali"), [](TMQTT& t) -> TMQTTString& { return t.topic_answer_dali; });
    // The descriptor call above has already filled this text, so the check sees the file's
    // content.
    if (!m.topic_answer_dali.CString.isEmpty())
        d.Problem(200, S("topic_answer_dali"), QStringLiteral("is always empty in a compiled image"));
    // Byte 212 comes right after the last header descriptor (200 + 12) and must be 0.
    if (b[212] != '\0')
        d.Problem(212, S("shared empty text"), QStringLiteral("the byte is not 0"));

    m.Topic_Filter_Count = filters;
    // Resized even when a list is unreadable, so the row lambdas always index inside the vectors;
    // rows that are not read keep their defaults.
    m.Topic_Filters.resize(filters);
    m.Topic_Filter_QoS.resize(filters);
    m.Subscribe_Data.resize(filters);
    for (int i = 0; i < filters; ++i) {
        if (!Bank2_Dumper::Shown(d.only ? &d.only->Subscribe : nullptr, i))
            continue;
        const QString row = QStringLiteral("subscribe[%1].").arg(i + 1);
        if (filters_at >= 0) {
            // Row i's descriptor lies Descriptor_Size * i bytes into its list; row 3 of a list at
            // 500, for example, is at 500 + 2 * Descriptor_Size.
            const qsizetype at = filters_at + Descriptor_Size * i;
            d.Descriptor(at, row + Sub_Name(Subscribe_Attribute::Topic), [i](TMQTT& t) -> TMQTTString& { return t.Topic_Filters[i]; });
            // This follows the Descriptor call, which filled the row's topic text.
            d.No_Line_Breaks(at, row + Sub_Name(Subscribe_Attribute::Topic), m.Topic_Filters[i].CString);
        }
        if (qos_at >= 0) {
            // Stored and printed with no range check, unlike the will and publish retained flags.
            m.Topic_Filter_QoS[i] = int32_t(d.U32(qos_at + 4 * i));
            d.Line(qos_at + 4 * i, row + Sub_Name(Subscribe_Attribute::QoS), QString::number(m.Topic_Filter_QoS[i]));
        }
        if (subscribe_at < 0)
            continue;
        TMQTT_Subscribe_Data& s = m.Subscribe_Data[i];
        const qsizetype e = subscribe_at + Subscribe_Entry_Size * i;
        // The assignment inside the argument fills the record while the value is printed and
        // checked.
        d.Fixed(e, row + Sub_Name(Subscribe_Attribute::Position), s.Position = d.U32(e), 0);
        d.Fixed(e + 4, row + S("Length"), s.Length = d.U32(e + 4), 0);
        d.Fixed(e + 8, row + S("Type_SubData"), s.Type_SubData = d.U32(e + 8), 0);
        d.Plain(e + 12, row + S("Input_Template_Add"), [i](TMQTT& t) {
            return Plain_Ref{&t.Subscribe_Data[i].Input_Template, &t.Subscribe_Data[i].Input_Template_Add};
        });
        d.Plain(e + 16, row + S("Output_Template_Add"), [i](TMQTT& t) {
            return Plain_Ref{&t.Subscribe_Data[i].Output_Template, &t.Subscribe_Data[i].Output_Template_Add};
        });
        s.IP_Address = d.U32(e + 20);
        d.Line(e + 20, row + S("IP_Address"), Address_Number_Text(s.IP_Address));
        s.Port = d.U16(e + 24);
        d.Num(e + 24, row + Sub_Name(Subscribe_Attribute::Port), s.Port);
        s.Proto = d.U8(e + 26);
        // Protocol 1 is shown as UDP and every other value as TCP; values above 1 are also
        // reported.
        d.Line(e + 26, row + S("Proto"), QStringLiteral("%1 (%2)").arg(s.Proto).arg(s.Proto == 1 ? S("UDP") : S("TCP")));
        if (s.Proto > 1)
            d.Problem(e + 26, row + S("Proto"), QStringLiteral("is %1; the compile writes only 0 or 1 here").arg(s.Proto));
    }
    m.Publish_Topic_Count = publish;
    // When the publish list cannot be followed, the vector stays empty and the loop does not run,
    // though the count is kept; complete is already false then.
    m.Publish_Data.resize(publish_at >= 0 ? publish : 0);
    for (int i = 0; publish_at >= 0 && i < publish; ++i) {
        if (!Bank2_Dumper::Shown(d.only ? &d.only->Publish : nullptr, i))
            continue;
        const QString row = QStringLiteral("publish[%1].").arg(i + 1);
        TMQTT_Publish_Data& p = m.Publish_Data[i];
        const qsizetype e = publish_at + Publish_Entry_Size * i;
        d.Plain(e, row + S("Desc_Add"), [i](TMQTT& t) { return Plain_Ref{&t.Publish_Data[i].Description, &t.Publish_Data[i].Desc_Add}; });
        d.Descriptor(e + 4, row + S("Publish_Topic"), [i](TMQTT& t) -> TMQTTString& { return t.Publish_Data[i].Publish_Topic; });
        d.No_Line_Breaks(e + 4, row + S("Publish_Topic"), p.Publish_Topic.CString);
        p.Retained = d.Small(e + 16, row + Pub_Name(Publish_Attribute::Retained), 1);
        // QoS is a 4-byte value starting right after the 1-byte Retained, at e + 17.
        p.QoS = int32_t(d.U32(e + 17));
        d.Line(e + 17, row + Pub_Name(Publish_Attribute::QoS), QString::number(p.QoS));
        d.Plain(e + 21, row + S("Input_Template_Add"), [i](TMQTT& t) {
            return Plain_Ref{&t.Publish_Data[i].Input_Template, &t.Publish_Data[i].Input_Template_Add};
        });
        d.No_Line_Breaks(e + 21, row + S("Input_Template_Add"), p.Input_Template);
        d.Plain(e + 25, row + S("Output_Template_Add"), [i](TMQTT& t) {
            return Plain_Ref{&t.Publish_Data[i].Output_Template, &t.Publish_Data[i].Output_Template_Add};
        });
        d.No_Line_Breaks(e + 25, row + S("Output_Template_Add"), p.Output_Template);
        p.Source_IP_Address = d.U32(e + 29);
        d.Line(e + 29, row + S("Source_IP_Address"), Address_Number_Text(p.Source_IP_Address));
        d.Fixed(e + 33, row + Pub_Name(Publish_Attribute::Position), p.Position = d.U32(e + 33), 0);
        d.Fixed(e + 37, row + S("Length"), p.Length = d.U16(e + 37), 0);
        d.Fixed(e + 39, row + S("Type_Data"), p.Type_Data = d.U16(e + 39), 0);
        p.Timer = d.U32(e + 41);
        d.Num(e + 41, row + S("Timer"), p.Timer);
        p.Options = d.U32(e + 45);
        // Bits 1, 2 and 4 are taken as the three known triggers by the ~7u test below. Options 5,
        // for example, shows two of them, and 8 shows none plus an unknown-bits problem.
        QStringList on;
        if (p.Options & Publish_On_Change)
            on << S("on change");
        if (p.Options & Publish_On_Command)
            on << S("on command");
        if (p.Options & Publish_On_Timer)
            on << S("on timer");
        d.Line(e + 45, row + S("Options"), QStringLiteral("%1 (%2)").arg(p.Options).arg(on.isEmpty() ? S("none") : on.join(S(", "))));
        if (p.Options & ~7u)
            d.Problem(e + 45, row + S("Options"), QStringLiteral("unknown bits are set"));
        // A timer of 60 with Options 1 is reported, since the timer only counts with the timer bit
        // set.
        if (p.Timer != 0 && !(p.Options & Publish_On_Timer))
            d.Problem(e + 41, row + S("Timer"), QStringLiteral("is %1 without the timer option; the compile writes 0").arg(p.Timer));
    }
    // Skipped rows leave bytes uncovered and the record partly read, so the
    // whole-image checks only make sense for a full dump.
    if (!d.only)
        d.Finish();
}

} // namespace

// The bank-2 markers are tested first, so a 2048-byte file with "MQTC" and "MQTW" at their offsets
// counts as bank 2.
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
        // An oversized bank 2 is still dumped in full; this problem also stops Finish's serialised
        // comparison.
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

// Anything that is not a bank 2 within the size limit gets the full Dump_Bank, with all checks.
Bank_Dump Dump_Compiled_Bank2(const QByteArray& bytes, const Dump_Rows& rows)
{
    Bank_Dump dump;
    dump.Kind = Detect_Bank(bytes);
    if (dump.Kind != Bank_Kind::Bank2 || bytes.size() > Bank2_Max_Size)
        return Dump_Bank(bytes);
    Bank2_Dumper d(bytes, dump);
    // Setting only before the dump limits the rows, drops matching header lines when Against is
    // given, and skips Finish.
    d.only = &rows;
    Dump_Bank2(d);
    return dump;
}

} // namespace velota
