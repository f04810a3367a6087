/*
 * Expands the schema macros into the two attribute lists and checks text against an attribute's
 * rule. Rule_Failure works on UTF-8 bytes and dispatches on the rule. Its QString overload
 * converts once, and skips the conversion when there is no rule. Topic_Present decides where a
 * table ends, and Topic_Rule_Text builds the message for a failed rule.
 */
#include "project/topic_schema.h"

#include "lang/message_ids.h"

#include "common/ip_address.h"
#include "common/text_rules.h"
#include "lang/message_table.h"

#include <array>

namespace velota {
namespace {

// Turns each schema entry's fourteen arguments into a Topic_Attribute initializer, with the
// compile use, editor and rule prefixed by their enum names.
#define VELOTA_SCHEMA_ROW(name, mandatory, missing, compile, compile_missing, new_row, header, hint, editor, shown, \
    template_cell, items, rule, message) \
    {#name, mandatory, missing, Compile_Use::compile, compile_missing, new_row, header, hint, Cell_Editor::editor, shown, \
        template_cell, items, Topic_Rule::rule, message},

const QList<Topic_Attribute> Publish_Schema = {VELOTA_PUBLISH_SCHEMA(VELOTA_SCHEMA_ROW)};
const QList<Topic_Attribute> Subscribe_Schema = {VELOTA_SUBSCRIBE_SCHEMA(VELOTA_SCHEMA_ROW)};

#undef VELOTA_SCHEMA_ROW

// Space and control bytes count as blank. Bytes of UTF-8 sequences are read as unsigned, so they
// are above 127 and never blank.
bool Is_Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

// "#" only as the whole last level, "+" only as a whole level.
bool Valid_Filter(std::string_view text)
{
    // Walks the text level by level between slashes. "a/+/#" passes; "a/b#" fails because its
    // level holds "#" without being "#"; "#/a" fails because "#" is not last; "a+" fails. An empty
    // text is one empty level and passes.
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        const std::string_view level = text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const bool last = slash == std::string_view::npos;
        if (level.find('#') != std::string_view::npos && (level != "#" || !last))
            return false;
        if (level.find('+') != std::string_view::npos && level != "+")
            return false;
        if (last)
            return true;
        start = slash + 1;
    }
}

} // namespace

const char* Topic_Table_Element(Topic_Table table)
{
    return table == Topic_Table::Publish ? "MQTT_Publish" : "MQTT_Subscribe";
}

const QList<Topic_Attribute>& Topic_Schema(Topic_Table table)
{
    return table == Topic_Table::Publish ? Publish_Schema : Subscribe_Schema;
}

const Topic_Attribute& Attribute_Of(Publish_Attribute a) { return Publish_Schema[int(a)]; }
const Topic_Attribute& Attribute_Of(Subscribe_Attribute a) { return Subscribe_Schema[int(a)]; }

bool Compile_Enforces(Topic_Rule rule)
{
    return rule == Topic_Rule::Publish_Topic || rule == Topic_Rule::Topic_Filter || rule == Topic_Rule::QoS;
}

int Rule_Failure(const Topic_Attribute& attribute, std::string_view text)
{
    switch (attribute.Rule) {
    case Topic_Rule::None:
        return 0;
    case Topic_Rule::Publish_Topic:
        if (text.find('\0') != std::string_view::npos)
            return Msg_Publish_Null;
        // A "+" or "#" anywhere in a publish topic rejects it.
        return text.find_first_of("+#") == std::string_view::npos ? 0 : Msg_Publish_Wildcard;
    case Topic_Rule::Topic_Filter:
        if (text.find('\0') != std::string_view::npos)
            return Msg_Subscribe_Null;
        return Valid_Filter(text) ? 0 : Msg_Subscribe_Filter;
    case Topic_Rule::QoS: {
        // The text must read as a whole number from 0 to 2. For example, "3" or "-1" fails with
        // the attribute's own message.
        const std::optional<int32_t> qos = Read_Whole_Number(text);
        return qos && *qos >= 0 && *qos <= 2 ? 0 : attribute.Message;
    }
    case Topic_Rule::Address: {
        std::array<QString, 4> parts;
        return Split_IP_Address(QString::fromUtf8(text.data(), qsizetype(text.size())), parts) ? 0 : attribute.Message;
    }
    case Topic_Rule::Port: {
        // Text that does not read as a whole number becomes -1, so it fails like an out-of-range
        // port.
        const int32_t port = Whole_Number_Or(text, -1);
        return port >= 0 && port <= 65535 ? 0 : attribute.Message;
    }
    case Topic_Rule::Template: {
        // Trimming removes no "$", so the count of the whole text is the same.
        std::size_t dollars = 0;
        for (char c : text)
            dollars += c == '$';
        // For example, "$VALUE$" holds two and passes, while "$VALUE" holds one and fails.
        return dollars % 2 == 0 ? 0 : attribute.Message;
    }
    }
    // Reached only for a rule value outside the enum.
    return 0;
}

int Rule_Failure(const Topic_Attribute& attribute, const QString& text)
{
    if (attribute.Rule == Topic_Rule::None)
        return 0;
    // Converted to UTF-8, so both overloads apply the same byte rules.
    const QByteArray utf8 = text.toUtf8();
    return Rule_Failure(attribute, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

bool Topic_Present(const QString& topic)
{
    return !Trim_Blanks(QStringView(topic)).isEmpty();
}

bool Topic_Present(std::string_view utf8)
{
    // The byte form needs no trimming: a single byte above 32 is enough for the topic to count.
    for (char c : utf8) {
        if (!Is_Blank(c))
            return true;
    }
    return false;
}

QString Topic_Rule_Text(int row, int message)
{
    return Msg(Msg_Topics_Error_Row) + QString::number(row) + Msg(message);
}

} // namespace velota
