#include "image/compile_topics.h"

#include "common/ip_address.h"
#include "common/text_rules.h"
#include "common/xml_file.h"
#include "project/topic_schema.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <optional>

namespace velota {
namespace {

using P = Publish_Attribute;
using S = Subscribe_Attribute;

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
    Row_Reader(pugi::xml_node row, const QString& file_name, Topic_Table table, int number, QString* error)
        : row_(row), file_(file_name), table_(table), number_(number), error_(error)
    {
    }

    // The attribute's UTF-8 text, or null when it is missing.
    const char* Raw(const Topic_Attribute& a) const
    {
        const pugi::xml_attribute found = row_.attribute(a.Name);
        return found ? found.value() : nullptr;
    }

    // The text the compile reads: a missing attribute gives the schema's
    // compile default.
    std::string_view Value(const Topic_Attribute& a) const
    {
        const char* raw = Raw(a);
        return raw ? std::string_view(raw) : std::string_view(a.Compile_Missing);
    }

    // A text bound for bank 2, as UTF-8 (valid: the file passed the
    // well-formedness check).
    QByteArray Utf8(const Topic_Attribute& a) const
    {
        const std::string_view text = Value(a);
        return QByteArray(text.data(), qsizetype(text.size()));
    }

    // Whether the row's topic holds anything; a row without a Topic
    // attribute is an error.
    bool Topic_Given(bool& present) const
    {
        const Topic_Attribute& topic = Topic_Schema(table_)[Topic_Attribute_Index];
        const char* raw = Raw(topic);
        if (!raw) {
            Fail(QStringLiteral("has no attribute %1").arg(QLatin1String(topic.Name)));
            return false;
        }
        present = Topic_Present(std::string_view(raw));
        return true;
    }

    // Every attribute the compile needs is there and every rule it enforces
    // passes, in the schema's order: the row is refused with the message the
    // editor gives, instead of reaching the image.
    bool Sound() const
    {
        for (const Topic_Attribute& a : Topic_Schema(table_)) {
            const char* raw = Raw(a);
            if (!raw && a.Compile == Compile_Use::Needed) {
                Fail(QStringLiteral("has no attribute %1").arg(QLatin1String(a.Name)));
                return false;
            }
            if (!Compile_Enforces(a.Rule))
                continue;
            if (const int message = Rule_Failure(a, raw ? std::string_view(raw) : std::string_view(a.Missing))) {
                if (error_)
                    *error_ = QStringLiteral("%1: %2").arg(file_, Topic_Rule_Text(number_, message));
                return false;
            }
        }
        return true;
    }

private:
    void Fail(const QString& what) const
    {
        if (error_) {
            *error_ = QStringLiteral("%1: %2 table, row %3 %4.")
                          .arg(file_, QLatin1String(table_ == Topic_Table::Publish ? "publish" : "subscribe"))
                          .arg(number_)
                          .arg(what);
        }
    }

    pugi::xml_node row_;
    const QString& file_;
    Topic_Table table_;
    int number_;
    QString* error_;
};

int32_t QoS_Of(const Row_Reader& r, const Topic_Attribute& qos)
{
    // The rule has passed: a whole number from 0 to 2.
    return Read_Whole_Number(r.Value(qos)).value_or(0);
}

void Compile_Publish_Row(const Row_Reader& r, TMQTT_Publish_Data& p)
{
    p.Publish_Topic.CString = Without_Line_Breaks(r.Utf8(Attribute_Of(P::Topic)));
    p.Retained = Yes_Flag(r.Raw(Attribute_Of(P::Retained))) ? 1 : 0;
    p.QoS = QoS_Of(r, Attribute_Of(P::QoS));
    p.Options = 0;
    if (Yes_Flag(r.Raw(Attribute_Of(P::OnChange))))
        p.Options |= Publish_On_Change;
    if (Yes_Flag(r.Raw(Attribute_Of(P::OnCMD))))
        p.Options |= Publish_On_Command;
    if (Yes_Flag(r.Raw(Attribute_Of(P::OnTimer))))
        p.Options |= Publish_On_Timer;
    p.Timer = 0;
    if (p.Options & Publish_On_Timer) {
        if (const char* time = r.Raw(Attribute_Of(P::Time)))
            p.Timer = uint32_t(Whole_Number_Or(Trim_Blanks(std::string_view(time)), 0));
    }
    p.Output_Template = Without_Line_Breaks(r.Utf8(Attribute_Of(P::Template)));
    p.Input_Template = Without_Line_Breaks(r.Utf8(Attribute_Of(P::InputTemplate)));
    p.Type_Data = 0;
    p.Length = 0;
    p.Position = 0;
    p.Source_IP_Address = Address_Number(r.Value(Attribute_Of(P::IPAddress)));
    p.Description = r.Utf8(Attribute_Of(P::Mnemonic));
}

void Compile_Subscribe_Row(const Row_Reader& r, TMQTTString& topic_filter, int32_t& qos_out, TMQTT_Subscribe_Data& s)
{
    topic_filter.CString = Without_Line_Breaks(r.Utf8(Attribute_Of(S::Topic)));
    qos_out = QoS_Of(r, Attribute_Of(S::QoS));
    s.Type_SubData = 0;
    s.IP_Address = Address_Number(r.Value(Attribute_Of(S::IPAddress)));
    s.Port = uint16_t(Whole_Number_Or(r.Value(Attribute_Of(S::Port)), 0));
    s.Proto = Is_Udp(r.Value(Attribute_Of(S::EthType))) ? 1 : 0;
    s.Input_Template = r.Utf8(Attribute_Of(S::InputTemplate));
    s.Output_Template = r.Utf8(Attribute_Of(S::Template));
    s.Length = 0;
    s.Position = 0;
}

// Calls each(reader) for the rows of table the editor keeps: at most 50, up
// to the first row whose topic is empty. False when a row is refused.
template <typename Each>
bool For_Kept_Rows(pugi::xml_node element, Topic_Table table, const QString& file_name, QString* error, Each each)
{
    int number = 0;
    for (pugi::xml_node row : element.children()) {
        if (number == Topic_Table_Rows)
            break;
        ++number;
        const Row_Reader reader(row, file_name, table, number, error);
        bool present = false;
        if (!reader.Topic_Given(present))
            return false;
        if (!present)
            break;
        if (!reader.Sound())
            return false;
        each(reader);
    }
    return true;
}

} // namespace

bool Compile_Topic_Tables(pugi::xml_node root, const QString& file_name, TMQTT& m, QString* error)
{
    const pugi::xml_node publish = root.child(Topic_Table_Element(Topic_Table::Publish));
    const pugi::xml_node subscribe = root.child(Topic_Table_Element(Topic_Table::Subscribe));
    if (!publish || !subscribe) {
        if (error)
            *error = QStringLiteral("%1 has no %2 element.")
                         .arg(file_name, QLatin1String(Topic_Table_Element(publish ? Topic_Table::Subscribe : Topic_Table::Publish)));
        return false;
    }

    const bool published = For_Kept_Rows(publish, Topic_Table::Publish, file_name, error, [&m](const Row_Reader& r) {
        TMQTT_Publish_Data p;
        Compile_Publish_Row(r, p);
        m.Publish_Data.append(std::move(p));
    });
    if (!published)
        return false;
    m.Publish_Topic_Count = int32_t(m.Publish_Data.size());

    const bool subscribed = For_Kept_Rows(subscribe, Topic_Table::Subscribe, file_name, error, [&m](const Row_Reader& r) {
        TMQTTString topic;
        int32_t qos = 0;
        TMQTT_Subscribe_Data s;
        Compile_Subscribe_Row(r, topic, qos, s);
        m.Topic_Filters.append(std::move(topic));
        m.Topic_Filter_QoS.append(qos);
        m.Subscribe_Data.append(std::move(s));
    });
    if (!subscribed)
        return false;
    m.Topic_Filter_Count = int32_t(m.Subscribe_Data.size());
    return true;
}

} // namespace velota
