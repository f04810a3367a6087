#include "image/compile_topics.h"

#include "common/ip_address.h"
#include "common/text_rules.h"
#include "common/xml_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <optional>

namespace velota {
namespace {

constexpr int Max_Rows = 50;
const QByteArray Default_Template = QByteArrayLiteral("$VALUE$");

// CR and LF are single bytes in UTF-8, never part of another character, so
// they are removed from the bytes directly.
QByteArray Without_Line_Breaks(QByteArray text)
{
    // The C string search finds each run between breaks quickly; a 0 byte
    // inside the text only ends a run early and is copied like any other.
    const qsizetype size = text.size();
    qsizetype in = std::min(qsizetype(std::strcspn(text.constData(), "\r\n")), size);
    if (in == size)
        return text;
    char* const data = text.data();
    qsizetype out = in;
    while (in < size) {
        const char c = data[in];
        if (c == '\r' || c == '\n') {
            ++in;
            continue;
        }
        const qsizetype run = std::max<qsizetype>(1, std::min(qsizetype(std::strcspn(data + in, "\r\n")), size - in));
        std::memmove(data + out, data + in, std::size_t(run));
        out += run;
        in += run;
    }
    text.truncate(out);
    return text;
}

// Flags, numbers and the transport are plain ASCII, so they are read from the
// attribute's bytes; only "Y" and "y" turn upper-case into "Y".
bool Yes_Flag(const char* text)
{
    return text && (std::strcmp(text, "Y") == 0 || std::strcmp(text, "y") == 0);
}

bool Is_Udp(std::string_view text)
{
    const std::string_view t = Trim_Blanks(text);
    return t.size() == 3 && (t[0] | 0x20) == 'u' && (t[1] | 0x20) == 'd' && (t[2] | 0x20) == 'p';
}

class Row_Reader {
public:
    Row_Reader(pugi::xml_node row, const QString& file_name, const char* table, int number, QString* error)
        : row_(row), file_(file_name), table_(table), number_(number), error_(error)
    {
    }

    // The attribute's UTF-8 text, or null when it is missing.
    const char* Raw(const char* name) const
    {
        const pugi::xml_attribute a = row_.attribute(name);
        return a ? a.value() : nullptr;
    }

    // The same, with a missing attribute read as an empty text.
    std::string_view Value(const char* name) const
    {
        const char* raw = Raw(name);
        return raw ? std::string_view(raw) : std::string_view();
    }

    // A text bound for bank 2, as UTF-8 (valid: the file passed the
    // well-formedness check).
    std::optional<QByteArray> Optional_Utf8(const char* name) const
    {
        const char* raw = Raw(name);
        if (!raw)
            return std::nullopt;
        return QByteArray(raw);
    }

    std::optional<QByteArray> Mandatory_Utf8(const char* name) const
    {
        std::optional<QByteArray> text = Optional_Utf8(name);
        if (!text)
            Fail(QStringLiteral("has no attribute %1").arg(QLatin1String(name)));
        return text;
    }

    // A mandatory attribute; reports the row when it is missing.
    const char* Mandatory(const char* name) const
    {
        const char* raw = Raw(name);
        if (!raw)
            Fail(QStringLiteral("has no attribute %1").arg(QLatin1String(name)));
        return raw;
    }

    // QoS must be present and a whole number: a guessed QoS would change how
    // the broker delivers the topic.
    std::optional<int32_t> QoS() const
    {
        const char* text = Mandatory("QoS");
        if (!text)
            return std::nullopt;
        const std::optional<int32_t> value = Read_Whole_Number(std::string_view(text));
        if (!value)
            Fail(QStringLiteral("has the QoS \"%1\", which is not a whole number").arg(From_Utf8(text)));
        return value;
    }

private:
    void Fail(const QString& what) const
    {
        if (error_)
            *error_ = QStringLiteral("%1: %2 table, row %3 %4.").arg(file_, QLatin1String(table_)).arg(number_).arg(what);
    }

    pugi::xml_node row_;
    const QString& file_;
    const char* table_;
    int number_;
    QString* error_;
};

bool Compile_Publish_Row(const Row_Reader& r, TMQTT_Publish_Data& p)
{
    const std::optional<QByteArray> topic = r.Mandatory_Utf8("Topic");
    if (!topic)
        return false;
    p.Publish_Topic.CString = Without_Line_Breaks(*topic);
    const char* retained = r.Mandatory("Retained");
    if (!retained)
        return false;
    p.Retained = Yes_Flag(retained) ? 1 : 0;
    const std::optional<int32_t> qos = r.QoS();
    if (!qos)
        return false;
    p.QoS = *qos;
    p.Options = 0;
    if (Yes_Flag(r.Raw("OnChange")))
        p.Options |= Publish_On_Change;
    if (Yes_Flag(r.Raw("OnCMD")))
        p.Options |= Publish_On_Command;
    if (Yes_Flag(r.Raw("OnTimer")))
        p.Options |= Publish_On_Timer;
    p.Timer = 0;
    if (p.Options & Publish_On_Timer) {
        if (const char* time = r.Raw("Time"))
            p.Timer = uint32_t(Whole_Number_Or(Trim_Blanks(std::string_view(time)), 0));
    }
    p.Output_Template = Without_Line_Breaks(r.Optional_Utf8("Template").value_or(Default_Template));
    p.Input_Template = Without_Line_Breaks(r.Optional_Utf8("InputTemplate").value_or(Default_Template));
    p.Type_Data = 0;
    p.Length = 0;
    p.Position = 0;
    p.Source_IP_Address = Address_Number(r.Value("IPAddress"));
    const std::optional<QByteArray> mnemonic = r.Mandatory_Utf8("Mnemonic");
    if (!mnemonic)
        return false;
    p.Description = *mnemonic;
    return true;
}

bool Compile_Subscribe_Row(const Row_Reader& r, TMQTTString& topic_filter, int32_t& qos_out, TMQTT_Subscribe_Data& s)
{
    const std::optional<QByteArray> topic = r.Mandatory_Utf8("Topic");
    if (!topic)
        return false;
    topic_filter.CString = Without_Line_Breaks(*topic);
    const std::optional<int32_t> qos = r.QoS();
    if (!qos)
        return false;
    qos_out = *qos;
    s.Type_SubData = 0;
    s.IP_Address = Address_Number(r.Value("IPAddress"));
    s.Port = uint16_t(Whole_Number_Or(r.Value("Port"), 0));
    s.Proto = Is_Udp(r.Value("EthType")) ? 1 : 0;
    s.Input_Template = r.Optional_Utf8("InputTemplate").value_or(Default_Template);
    s.Output_Template = r.Optional_Utf8("Template").value_or(Default_Template);
    s.Length = 0;
    s.Position = 0;
    return true;
}

} // namespace

bool Compile_Topic_Tables(pugi::xml_node root, const QString& file_name, TMQTT& m, QString* error)
{
    const pugi::xml_node publish = root.child("MQTT_Publish");
    const pugi::xml_node subscribe = root.child("MQTT_Subscribe");
    if (!publish || !subscribe) {
        if (error)
            *error = QStringLiteral("%1 has no %2 element.")
                         .arg(file_name, QLatin1String(publish ? "MQTT_Subscribe" : "MQTT_Publish"));
        return false;
    }

    int number = 0;
    for (pugi::xml_node row : publish.children()) {
        if (number == Max_Rows)
            break;
        ++number;
        TMQTT_Publish_Data p;
        if (!Compile_Publish_Row(Row_Reader(row, file_name, "publish", number, error), p))
            return false;
        m.Publish_Data.append(std::move(p));
    }
    m.Publish_Topic_Count = int32_t(m.Publish_Data.size());

    number = 0;
    for (pugi::xml_node row : subscribe.children()) {
        if (number == Max_Rows)
            break;
        ++number;
        TMQTTString topic;
        int32_t qos = 0;
        TMQTT_Subscribe_Data s;
        if (!Compile_Subscribe_Row(Row_Reader(row, file_name, "subscribe", number, error), topic, qos, s))
            return false;
        m.Topic_Filters.append(std::move(topic));
        m.Topic_Filter_QoS.append(qos);
        m.Subscribe_Data.append(std::move(s));
    }
    m.Topic_Filter_Count = int32_t(m.Subscribe_Data.size());
    return true;
}

} // namespace velota
