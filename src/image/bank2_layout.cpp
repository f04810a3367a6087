/*
 * Lays out bank 2 in two passes that must agree. Assign_Places walks every text and table in heap
 * order, records each one's offset from the start of the bank and returns the total length.
 * Serialise_Bank2 then writes the header and the heap in that same order, adding
 * Bank2_Device_Address to each offset. A text or table added to one pass must be added to the
 * other at the same point; otherwise every later address points at the wrong bytes.
 */
#include "image/bank2_layout.h"

#include "image/bank1_record.h"
#include "image/byte_writer.h"

#include <algorithm>

namespace velota {
namespace {

class Place_Counter {
public:
    // The next free offset, which starts just past the header. It is 64 bits wide so that an
    // oversized heap is measured in full and not wrapped.
    uint64_t e = Bank2_Header_Size;

    uint32_t Here() const { return uint32_t(e); }

    void Descriptor(TMQTTString& s)
    {
        const qsizetype len = s.CString.size();
        // An empty descriptor text takes no heap space and gets address 0. Put_Descriptor keeps
        // that 0 instead of turning it into a device address.
        if (len == 0) {
            s.Address = 0;
            s.Len = 0;
            return;
        }
        s.Address = Here();
        s.Len = int32_t(len);
        // Each text takes its length plus one closing zero byte. For example, a 6-byte text placed
        // at 213 moves the next place to 220.
        e += uint64_t(len) + 1;
    }

    // Returns the byte count; an empty text points at the shared empty text.
    uint32_t Plain(const QByteArray& text, uint32_t& add)
    {
        const qsizetype len = text.size();
        if (len == 0) {
            // Returning 0 makes an empty certificate's stored length 0, while its address still
            // points at a real zero byte.
            add = Shared_Empty_Text;
            return 0;
        }
        add = Here();
        e += uint64_t(len) + 1;
        return uint32_t(len);
    }

    void Skip(uint64_t bytes) { e += bytes; }
};

uint32_t Device_Address(uint32_t offset)
{
    return Bank2_Device_Address + offset;
}

void Put_Descriptor(Byte_Writer& w, const TMQTTString& s)
{
    // The descriptor is written as address, length, address. Only a nonzero offset is turned into
    // a device address.
    const uint32_t address = s.Address == 0 ? 0 : Device_Address(s.Address);
    w.put_u32(address);
    w.put_i32(s.Len);
    w.put_u32(address);
}

void Put_Text(Byte_Writer& w, const QByteArray& text)
{
    if (text.isEmpty())
        return;
    // size()+1 includes the zero that QByteArray keeps after its data, which matches the len + 1
    // that the counter reserved.
    w.put_bytes(text.constData(), text.size() + 1); // with its closing 0
}

} // namespace

uint64_t Assign_Places(TMQTT& m)
{
    Place_Counter c;
    TMQTTPacket_ConnectData& cd = m.Connect_Data;
    c.Plain(m.Server_Address, m.Server_Address_Add);
    c.Descriptor(cd.ClientID);
    c.Descriptor(cd.Will.TopicName);
    c.Descriptor(cd.Will.WillMessage);
    c.Descriptor(cd.Username);
    c.Descriptor(cd.Password);
    m.TLS_Server_Cert_Len = c.Plain(m.TLS_Server_Cert, m.TLS_Server_Cert_Add);
    m.TLS_Client_Cert_Len = c.Plain(m.TLS_Client_Cert, m.TLS_Client_Cert_Add);
    m.TLS_Client_Key_Len = c.Plain(m.TLS_Client_Key, m.TLS_Client_Key_Add);
    c.Plain(m.TLS_Client_Key_Pass, m.TLS_Client_Key_Add_Pass);
    c.Plain(m.NTP_Server_Address, m.NTP_Server_Address_Add);
    c.Descriptor(m.onconnect.topicName);
    c.Descriptor(m.onconnect.conn_message);
    c.Descriptor(m.topic_answer_dali);

    // The subscribe block holds, in order, the descriptor table, the filter texts, the QoS words,
    // the entry table and the entries' templates. n comes from Subscribe_Data while the loops walk
    // Topic_Filters, so both lists, and Topic_Filter_QoS, must hold n entries.
    const qsizetype n = m.Subscribe_Data.size();
    if (n > 0) {
        m.Topic_Filters_Add = c.Here();
        m.Topic_Filter_Count = int32_t(n);
        c.Skip(uint64_t(Descriptor_Size) * n);
        for (TMQTTString& topic : m.Topic_Filters)
            c.Descriptor(topic);
        m.Topic_Filter_QoS_Add = c.Here();
        // The entry table starts after the n four-byte QoS values. For example, with n = 2 and the
        // QoS values at 300, the entries begin at 308.
        m.Subscribe_Data_Add = uint32_t(c.e + 4 * uint64_t(n));
        c.Skip((4 + uint64_t(Subscribe_Entry_Size)) * n);
        for (TMQTT_Subscribe_Data& s : m.Subscribe_Data) {
            c.Plain(s.Input_Template, s.Input_Template_Add);
            c.Plain(s.Output_Template, s.Output_Template_Add);
        }
    } else {
        m.Topic_Filters_Add = 0;
        m.Topic_Filter_Count = 0;
        m.Topic_Filter_QoS_Add = 0;
        m.Subscribe_Data_Add = 0;
    }

    const qsizetype rows = m.Publish_Data.size();
    if (rows > 0) {
        // The publish entries form one fixed-size table. After it, each row's description, topic,
        // input template and output template follow in row order, just as Serialise_Bank2 writes
        // them.
        m.Publish_Data_Add = c.Here();
        c.Skip(uint64_t(Publish_Entry_Size) * rows);
        m.Publish_Topic_Count = int32_t(rows);
        for (TMQTT_Publish_Data& p : m.Publish_Data) {
            c.Plain(p.Description, p.Desc_Add);
            c.Descriptor(p.Publish_Topic);
            c.Plain(p.Input_Template, p.Input_Template_Add);
            c.Plain(p.Output_Template, p.Output_Template_Add);
        }
    } else {
        m.Publish_Data_Add = 0;
        m.Publish_Topic_Count = 0;
    }
    return c.e;
}

QByteArray Serialise_Bank2(const TMQTT& m, qsizetype expected_size)
{
    QByteArray out;
    // expected_size only sizes the buffer up front; the output still grows as needed.
    out.reserve(std::max(expected_size, Bank2_Header_Size));
    Byte_Writer w(out);
    const TMQTTPacket_ConnectData& cd = m.Connect_Data;

    w.put_u32(m.Mode);
    w.put_u32(m.Time_Poll);
    w.put_u32(Device_Address(m.Server_Address_Add));
    w.put_u16(m.Server_Port);
    w.put_bytes(cd.Struct_ID.data(), 4);
    w.put_i32(cd.Struct_Version);
    w.put_u8(cd.MQTTVersion);
    Put_Descriptor(w, cd.ClientID);
    w.put_u16(cd.KeepAliveInterval);
    w.put_u8(cd.CleanSession);
    w.put_u8(cd.WillFlag);
    w.put_bytes(cd.Will.Struct_ID.data(), 4);
    w.put_i32(cd.Will.Struct_Version);
    Put_Descriptor(w, cd.Will.TopicName);
    Put_Descriptor(w, cd.Will.WillMessage);
    w.put_u8(cd.Will.Retained);
    w.put_u8(cd.Will.QoS);
    Put_Descriptor(w, cd.Username);
    Put_Descriptor(w, cd.Password);
    Q_ASSERT(w.offset() == 97);
    w.put_i32(m.Topic_Filter_Count);
    w.put_u32(Device_Address(m.Topic_Filters_Add));
    w.put_u32(Device_Address(m.Topic_Filter_QoS_Add));
    w.put_u32(Device_Address(m.Subscribe_Data_Add));
    w.put_i32(m.Publish_Topic_Count);
    w.put_u32(Device_Address(m.Publish_Data_Add));
    w.put_u32(m.TLS_Flag);
    w.put_u32(m.TLS_Server_Authentication);
    w.put_u32(Device_Address(m.TLS_Server_Cert_Add));
    w.put_u32(m.TLS_Server_Cert_Len);
    w.put_u32(m.TLS_Client_Authentication);
    w.put_u32(Device_Address(m.TLS_Client_Cert_Add));
    w.put_u32(m.TLS_Client_Cert_Len);
    w.put_u32(Device_Address(m.TLS_Client_Key_Add));
    w.put_u32(m.TLS_Client_Key_Len);
    w.put_u32(m.TLS_Client_Key_Password);
    w.put_u32(Device_Address(m.TLS_Client_Key_Add_Pass));
    w.put_u32(Device_Address(m.NTP_Server_Address_Add));
    w.put_u32(m.NTP_Server_Poll);
    w.put_u8(m.onconnectFlag);
    Put_Descriptor(w, m.onconnect.topicName);
    Put_Descriptor(w, m.onconnect.conn_message);
    w.put_u8(m.onconnect.reteined);
    w.put_u8(m.onconnect.qos);
    Put_Descriptor(w, m.topic_answer_dali);
    // The header fields before this byte add up to 212 bytes, so this zero makes the header 213
    // bytes, as the assert below demands.
    w.put_u8(0); // the shared empty text
    Q_ASSERT(w.offset() == Bank2_Header_Size);

    // The texts follow in exactly the order Assign_Places counted them. Put_Text writes nothing
    // for an empty text, because nothing was reserved for it.
    Put_Text(w, m.Server_Address);
    Put_Text(w, cd.ClientID.CString);
    Put_Text(w, cd.Will.TopicName.CString);
    Put_Text(w, cd.Will.WillMessage.CString);
    Put_Text(w, cd.Username.CString);
    Put_Text(w, cd.Password.CString);
    Put_Text(w, m.TLS_Server_Cert);
    Put_Text(w, m.TLS_Client_Cert);
    Put_Text(w, m.TLS_Client_Key);
    Put_Text(w, m.TLS_Client_Key_Pass);
    Put_Text(w, m.NTP_Server_Address);
    Put_Text(w, m.onconnect.topicName.CString);
    Put_Text(w, m.onconnect.conn_message.CString);
    Put_Text(w, m.topic_answer_dali.CString);

    // This guard matches the else branch of Assign_Places: without subscribe entries no filters
    // are written, because none were given places.
    if (!m.Subscribe_Data.isEmpty()) {
        for (const TMQTTString& topic : m.Topic_Filters)
            Put_Descriptor(w, topic);
        for (const TMQTTString& topic : m.Topic_Filters)
            Put_Text(w, topic.CString);
        for (const int32_t qos : m.Topic_Filter_QoS)
            w.put_i32(qos);
        for (const TMQTT_Subscribe_Data& s : m.Subscribe_Data) {
            w.put_u32(s.Position);
            w.put_u32(s.Length);
            w.put_u32(s.Type_SubData);
            w.put_u32(Device_Address(s.Input_Template_Add));
            w.put_u32(Device_Address(s.Output_Template_Add));
            w.put_u32(s.IP_Address);
            w.put_u16(s.Port);
            w.put_u8(s.Proto);
        }
        for (const TMQTT_Subscribe_Data& s : m.Subscribe_Data) {
            Put_Text(w, s.Input_Template);
            Put_Text(w, s.Output_Template);
        }
    }

    for (const TMQTT_Publish_Data& p : m.Publish_Data) {
        w.put_u32(Device_Address(p.Desc_Add));
        Put_Descriptor(w, p.Publish_Topic);
        w.put_u8(p.Retained);
        w.put_i32(p.QoS);
        w.put_u32(Device_Address(p.Input_Template_Add));
        w.put_u32(Device_Address(p.Output_Template_Add));
        w.put_u32(p.Source_IP_Address);
        w.put_u32(p.Position);
        w.put_u16(p.Length);
        w.put_u16(p.Type_Data);
        w.put_u32(p.Timer);
        w.put_u32(p.Options);
    }
    for (const TMQTT_Publish_Data& p : m.Publish_Data) {
        Put_Text(w, p.Description);
        Put_Text(w, p.Publish_Topic.CString);
        Put_Text(w, p.Input_Template);
        Put_Text(w, p.Output_Template);
    }
    return out;
}

} // namespace velota
