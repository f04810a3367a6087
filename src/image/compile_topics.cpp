#include "image/compile_topics.h"

#include "common/ip_address.h"
#include "common/text_rules.h"
#include "common/xml_file.h"

#include <algorithm>
#include <optional>

namespace velota {
namespace {

constexpr int Max_Rows = 50;
const QString Default_Template = QStringLiteral("$VALUE$");

// One pass, so a template of many lines is not moved once per line.
QString Without_Line_Breaks(const QString& text)
{
    const auto is_break = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    if (std::none_of(text.begin(), text.end(), is_break))
        return text;
    QString out(text.size(), Qt::Uninitialized);
    QChar* end = std::remove_copy_if(text.begin(), text.end(), out.data(), is_break);
    out.truncate(end - out.constData());
    return out;
}

std::optional<QString> Attribute(pugi::xml_node row, const char* name)
{
    const pugi::xml_attribute a = row.attribute(name);
    if (!a)
        return std::nullopt;
    return From_Utf8(a.value());
}

bool Yes_Flag(const std::optional<QString>& text)
{
    return text && text->toUpper() == QLatin1String("Y");
}

class Row_Reader {
public:
    Row_Reader(pugi::xml_node row, const QString& file_name, const char* table, int number, QString* error)
        : row_(row), file_(file_name), table_(table), number_(number), error_(error)
    {
    }

    std::optional<QString> Optional(const char* name) const { return Attribute(row_, name); }

    // A mandatory attribute; reports the row when it is missing.
    std::optional<QString> Mandatory(const char* name) const
    {
        std::optional<QString> text = Attribute(row_, name);
        if (!text)
            Fail(QStringLiteral("has no attribute %1").arg(QLatin1String(name)));
        return text;
    }

    // QoS must be present and a whole number: a guessed QoS would change how
    // the broker delivers the topic.
    std::optional<int32_t> QoS() const
    {
        const std::optional<QString> text = Mandatory("QoS");
        if (!text)
            return std::nullopt;
        const std::optional<int32_t> value = Read_Whole_Number(QStringView(*text));
        if (!value)
            Fail(QStringLiteral("has the QoS \"%1\", which is not a whole number").arg(*text));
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
    const std::optional<QString> topic = r.Mandatory("Topic");
    if (!topic)
        return false;
    p.Publish_Topic.CString = Without_Line_Breaks(*topic);
    const std::optional<QString> retained = r.Mandatory("Retained");
    if (!retained)
        return false;
    p.Retained = Yes_Flag(retained) ? 1 : 0;
    const std::optional<int32_t> qos = r.QoS();
    if (!qos)
        return false;
    p.QoS = *qos;
    p.Options = 0;
    if (Yes_Flag(r.Optional("OnChange")))
        p.Options |= Publish_On_Change;
    if (Yes_Flag(r.Optional("OnCMD")))
        p.Options |= Publish_On_Command;
    if (Yes_Flag(r.Optional("OnTimer")))
        p.Options |= Publish_On_Timer;
    p.Timer = 0;
    if (p.Options & Publish_On_Timer) {
        const std::optional<QString> time = r.Optional("Time");
        if (time)
            p.Timer = uint32_t(Whole_Number_Or(QStringView(Trim_Blanks(QStringView(*time))), 0));
    }
    p.Output_Template = Without_Line_Breaks(r.Optional("Template").value_or(Default_Template));
    p.Input_Template = Without_Line_Breaks(r.Optional("InputTemplate").value_or(Default_Template));
    p.Type_Data = 0;
    p.Length = 0;
    p.Position = 0;
    p.Source_IP_Address = Address_Number(r.Optional("IPAddress").value_or(QString()));
    const std::optional<QString> mnemonic = r.Mandatory("Mnemonic");
    if (!mnemonic)
        return false;
    p.Description = *mnemonic;
    return true;
}

bool Compile_Subscribe_Row(const Row_Reader& r, TMQTTString& topic_filter, int32_t& qos_out, TMQTT_Subscribe_Data& s)
{
    const std::optional<QString> topic = r.Mandatory("Topic");
    if (!topic)
        return false;
    topic_filter.CString = Without_Line_Breaks(*topic);
    const std::optional<int32_t> qos = r.QoS();
    if (!qos)
        return false;
    qos_out = *qos;
    s.Type_SubData = 0;
    s.IP_Address = Address_Number(r.Optional("IPAddress").value_or(QString()));
    s.Port = uint16_t(Whole_Number_Or(QStringView(r.Optional("Port").value_or(QString())), 0));
    const QString eth_type = Trim_Blanks(QStringView(r.Optional("EthType").value_or(QString()))).toUpper();
    s.Proto = eth_type == QLatin1String("UDP") ? 1 : 0;
    s.Input_Template = r.Optional("InputTemplate").value_or(Default_Template);
    s.Output_Template = r.Optional("Template").value_or(Default_Template);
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
