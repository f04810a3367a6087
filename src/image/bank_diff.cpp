/*
 * Reduces two bank images to comparable content and lists what differs between them. Each bank is
 * dumped to text lines. Content_Of_Dumps parses those lines into parameter fields, labelled by the
 * ParGen.xml keys they come from and ordered as Field_Rules lists them, and into publish and
 * subscribe rows whose cells are in column order. Compare_Images then matches parameters by name
 * and rows by position. A folder side is either a bank pair read from files or a project compiled
 * on the spot; when both sides are compiled, Compiled_Changes decodes only the rows whose compiled
 * content differs.
 */
#include "image/bank_diff.h"

#include "common/read_file.h"
#include "common/shown_text.h"
#include "project/pargen_schema.h"
#include "project/project_layout.h"
#include "project/secret_keys.h"
#include "project/topic_schema.h"

#include "image/bank_dump.h"
#include "image/mqtt_record.h"

#include <QFileInfo>
#include <QHash>

#include <array>
#include <optional>

namespace velota {
namespace {

using K = PG_Key;

// An image field and the keys of ParGen.xml it is made from, in the
// parameter editor's order (panel by panel, top to bottom). Fields the
// compile fills with constants, lengths, list addresses and checksums are not
// here: they follow from the fields that are.
struct Field_Rule {
    // The field's name as the dump spells it, matched exactly against the name on each dump line.
    const char* Image_Name;
    K Key;
    int Keys; // 1; 2 for two switches in one field; 4 for an address; 5 for the mobile text
};

// A rule's position here is its field's position in Image_Content::Parameters, whatever order the
// dump lines arrive in.
constexpr Field_Rule Field_Rules[] = {
    {"Device_Name", K::Eth_Conn_Device_Name, 1},
    {"DHCP_Client_Flags", K::Eth_Conn_DHCP_Cable, 2},
    {"DNS_Primary", K::Eth_Conn_Primary_DNS1, 4},
    {"DNS_Secondary", K::Eth_Conn_Secondary_DNS1, 4},
    {"Server_Address_Add", K::MQTT_Server_URL, 1},
    {"Server_Port", K::MQTT_Server_Port, 1},
    {"Connect_Data.ClientID", K::MQTT_Client_ID, 1},
    {"Connect_Data.KeepAliveInterval", K::MQTT_Keep_Alive, 1},
    {"Connect_Data.CleanSession", K::MQTT_Clean_Session, 1},
    {"Connect_Data.WillFlag", K::MQTT_WillFlag, 1},
    {"Will.TopicName", K::MQTT_Will_Topic_Name, 1},
    {"Will.WillMessage", K::MQTT_Will_Message, 1},
    {"Will.Retained", K::MQTT_Will_Retained, 1},
    {"Will.QoS", K::MQTT_Will_QoS, 1},
    {"onconnectFlag", K::MQTT_PublishTopicConnection, 1},
    {"onconnect.topicName", K::MQTT_Connection_Topic_Name, 1},
    {"onconnect.conn_message", K::MQTT_Connection_Message, 1},
    {"onconnect.reteined", K::MQTT_Connection_Retained, 1},
    {"Connect_Data.Username", K::MQTT_Username, 1},
    {"Connect_Data.Password", K::MQTT_Password, 1},
    {"Time_Poll", K::MQTT_ASync_Send_Time, 1},
    {"Eth_IP_Address", K::Ethernet_IP1, 4},
    {"Eth_Subnet_Mask", K::Ethernet_SM1, 4},
    {"Eth_Gateway", K::Ethernet_GAT1, 4},
    {"Eth_TCP_Port", K::Ethernet_TCP_Port, 1},
    {"Eth_UDP_Port", K::Ethernet_UDP_Port, 1},
    {"TLS_Flag", K::TLS_Enable, 1},
    {"TLS_Server_Authentication", K::TLS_En_Server_Auth, 1},
    {"TLS_Server_Cert_Add", K::TLS_Server_Auth_Certificate, 1},
    {"TLS_Client_Authentication", K::TLS_En_Client_Auth, 1},
    {"TLS_Client_Cert_Add", K::TLS_Client_Auth_Certificate, 1},
    {"TLS_Client_Key_Add", K::TLS_Client_Auth_Key, 1},
    {"TLS_Client_Key_Add_Pass", K::TLS_Client_Auth_Key_Password, 1},
    {"NTP_Server_Address_Add", K::NTP_Server_URL, 1},
    {"NTP_Server_Poll", K::NTP_Poll_Time, 1},
    {"WiFi_Mode", K::WiFi_Type, 1},
    {"WiFi_IP_Address", K::WiFi_IP1, 4},
    {"WiFi_Subnet_Mask", K::WiFi_SM1, 4},
    {"WiFi_Gateway", K::WiFi_GAT1, 4},
    {"WiFi_IP2_Address", K::WiFi_IP2_IP1, 4},
    {"WiFi_IP2_Subnet_Mask", K::WiFi_IP2_SM1, 4},
    {"WiFi_IP2_Gateway", K::WiFi_IP2_GAT1, 4},
    {"WiFi_SSID_Text", K::WiFi_SSID, 1},
    {"WiFi_Security", K::WiFi_Secure_Type, 1},
    {"WiFi_Password_Text", K::WiFi_PWD, 1},
    {"WiFi_DHCP_Server", K::WiFi_EN_DHCP, 1},
    {"WiFi_DHCP_First_IP", K::WiFi_DHCP_First_IP1, 4},
    {"WiFi_DHCP_Mask", K::WiFi_DHCP_SM1, 4},
    {"WiFi_DHCP_Lease", K::WiFi_Lease_Time, 1},
    {"WiFi_Max_Clients", K::WiFi_Max_Client, 1},
    {"WiFi_Channel_No", K::WiFi_Channel, 1},
    // The mobile start-up text carries the five keys of the last panel, one
    // "NAME=value" line each, in this order.
    {"Mobile_Init_Text", K::GSM_GPRS_PIN, 5},
};
constexpr int Rule_Count = int(std::size(Field_Rules));

// This value also serves as the Keys value that marks the mobile rule in Content_Of_Dumps.
constexpr int Mobile_Keys = 5;

// Image fields that follow from the others or never vary.
const char* const Derived_Fields[] = {"Mode", "Connect_Data.Struct_ID", "Connect_Data.Struct_Version",
    "Connect_Data.MQTTVersion", "Will.Struct_ID", "Will.Struct_Version", "Topic_Filter_Count", "Topic_Filters_Add",
    "Topic_Filter_QoS_Add", "Subscribe_Data_Add", "Publish_Topic_Count", "Publish_Data_Add", "TLS_Server_Cert_Len",
    "TLS_Client_Cert_Len", "TLS_Client_Key_Len", "TLS_Client_Key_Password", "onconnect.qos", "topic_answer_dali",
    "WiFi_Auto_Channel", "Bank2_Base", "Bank1_Checksum"};

QString Key_Label(const Field_Rule& rule)
{
    const QString first = QLatin1String(Key_Name(rule.Key));
    // Two keys in one field are named together, the second being the key that follows in PG_Key. A
    // four-part address is named by its first key plus -4; for example, a first key named A1 gives
    // A1-4.
    if (rule.Keys == 2)
        return first + QStringLiteral(", ") + QLatin1String(Key_Name(PG_Key(int(rule.Key) + 1)));
    if (rule.Keys == 4)
        return first + QStringLiteral("-4");
    return first;
}

// A topic entry's field: the column it shows, by the table's column order.
struct Column_Rule {
    const char* Image_Name;
    // This index is also the cell's sort order within a row, so cells come out in the table's
    // column order.
    int Attribute; // index in the table's schema
    // When this is null, the label is taken from the schema's attribute name.
    const char* Label; // when the column is not one attribute
};

using P = Publish_Attribute;
using S = Subscribe_Attribute;

const Column_Rule Publish_Columns[] = {
    {"Publish_Topic", int(P::Topic), nullptr},
    {"Retained", int(P::Retained), nullptr},
    {"QoS", int(P::QoS), nullptr},
    {"Source_IP_Address", int(P::IPAddress), nullptr},
    {"Input_Template_Add", int(P::InputTemplate), nullptr},
    {"Output_Template_Add", int(P::Template), nullptr},
    {"Options", int(P::OnChange), "OnChange, OnCMD, OnTimer"},
    {"Timer", int(P::Time), nullptr},
    {"Desc_Add", int(P::Mnemonic), nullptr},
};

const Column_Rule Subscribe_Columns[] = {
    {"Topic", int(S::Topic), nullptr},
    {"QoS", int(S::QoS), nullptr},
    {"IP_Address", int(S::IPAddress), nullptr},
    {"Port", int(S::Port), nullptr},
    {"Proto", int(S::EthType), nullptr},
    {"Input_Template_Add", int(S::InputTemplate), nullptr},
    {"Output_Template_Add", int(S::Template), nullptr},
};

struct Column_Place {
    int Order;
    QString Label;
};

// Maps each image field name to its column order and label. Each Attribute must be a valid index
// into the table's schema.
template <std::size_t N>
QHash<QString, Column_Place> Column_Map(const Column_Rule (&rules)[N], Topic_Table table)
{
    QHash<QString, Column_Place> map;
    const QList<Topic_Attribute>& schema = Topic_Schema(table);
    for (const Column_Rule& r : rules)
        map.insert(QLatin1String(r.Image_Name),
            {r.Attribute, r.Label ? QLatin1String(r.Label) : QLatin1String(schema[r.Attribute].Name)});
    return map;
}

// Rules maps a field name to its index in Field_Rules, and Labels holds the display label at that
// same index. Derived lists the fields that are dropped without comparison.
struct Lookup {
    QHash<QString, int> Rules;
    QHash<QString, bool> Derived;
    QHash<QString, Column_Place> Publish;
    QHash<QString, Column_Place> Subscribe;
    QStringList Labels;

    Lookup()
    {
        for (int i = 0; i < Rule_Count; ++i) {
            Rules.insert(QLatin1String(Field_Rules[i].Image_Name), i);
            Labels << Key_Label(Field_Rules[i]);
        }
        for (const char* name : Derived_Fields)
            Derived.insert(QLatin1String(name), true);
        Publish = Column_Map(Publish_Columns, Topic_Table::Publish);
        Subscribe = Column_Map(Subscribe_Columns, Topic_Table::Subscribe);
    }
};

const Lookup& The_Lookup()
{
    // This function-local static is built on the first call and shared by every later call.
    static const Lookup lookup;
    return lookup;
}

// A dump value without what depends on the layout: the address before "->"
// and the byte count after a text. A missing text reads as an empty one.
QString Plain_Value(QStringView value)
{
    // For example, a value ADDR -> "abc" (3) first loses everything up to and including the arrow,
    // then everything after the closing quote, leaving "abc". The search takes the last quote
    // followed by " (", so quotes inside the text survive.
    const qsizetype arrow = value.indexOf(QLatin1String(" -> "));
    if (arrow >= 0)
        value = value.mid(arrow + 4);
    else if (value.startsWith(QLatin1String("none (length")))
        return QStringLiteral("\"\"");
    if (value.startsWith(QLatin1Char('"'))) {
        const qsizetype end = value.lastIndexOf(QLatin1String("\" ("));
        if (end > 0)
            value = value.left(end + 1);
    }
    return value.toString();
}

struct Dump_Line {
    qsizetype At = -1;
    QStringView Name;
    QStringView Value;
};

// Expects a line of the form HEX NAME = VALUE; for example, 214 Mobile_Init_Text = ... gives At
// 0x214 and that name. The views point into line, which must outlive out. A line with no space, no
// " = " or an offset that is not hex is refused.
bool Split_Line(const QString& line, Dump_Line& out)
{
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    // The search for " = " starts after the first space, so the value may contain " = " but the
    // name ends at the first one.
    const qsizetype equals = line.indexOf(QLatin1String(" = "), space + 1);
    if (space < 0 || equals < 0)
        return false;
    bool ok = false;
    out.At = QStringView(line).left(space).toLongLong(&ok, 16);
    out.Name = QStringView(line).mid(space + 1, equals - space - 1);
    out.Value = QStringView(line).mid(equals + 3);
    return ok;
}

// The five lines of the mobile start-up text, from its bytes in the file.
void Mobile_Fields(const QByteArray& bank1, const Bank_Dump& dump, qsizetype at, QList<Image_Field>& into)
{
    // The text span is found by the dump line's offset, read as Latin-1 and split at CR LF. If no
    // span starts at that offset, all five keys get empty values.
    QStringList lines;
    for (const Text_Span& span : dump.Texts) {
        if (span.At == at) {
            lines = QString::fromLatin1(bank1.mid(span.At, span.Size)).split(QStringLiteral("\r\n"));
            break;
        }
    }
    for (int i = 0; i < Mobile_Keys; ++i) {
        // A missing line gives an empty value, and a line without = keeps its whole text. Key i is
        // the i-th key after GSM_GPRS_PIN in PG_Key order, so those five keys must stay
        // consecutive there.
        QString text = i < lines.size() ? lines[i] : QString();
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals >= 0)
            text = text.mid(equals + 1);
        const PG_Key key = PG_Key(int(K::GSM_GPRS_PIN) + i);
        into.append({QLatin1String(Key_Name(key)), Shown_Text(text), Is_Secret_Key(key)});
    }
}

// Rows are numbered from 1, and the list grows until it reaches row, leaving any skipped rows
// empty. orders runs parallel to rows and holds each cell's column order. The new cell goes before
// the first cell whose order is higher or equal, so a row stays sorted whatever order its dump
// lines arrive in.
void Put_Cell(QList<QList<Image_Field>>& rows, QList<QList<int>>& orders, int row, const Column_Place& place,
    QString value)
{
    while (rows.size() < row) {
        rows.append(QList<Image_Field>());
        orders.append(QList<int>());
    }
    QList<Image_Field>& cells = rows[row - 1];
    QList<int>& order = orders[row - 1];
    qsizetype at = 0;
    while (at < order.size() && order[at] < place.Order)
        ++at;
    cells.insert(at, {place.Label, std::move(value), false});
    order.insert(at, place.Order);
}

// "publish[12].QoS" -> row 12, field "QoS"; false for any other name.
bool Split_Row_Name(QStringView name, QStringView prefix, int& row, QStringView& field)
{
    if (!name.startsWith(prefix))
        return false;
    const qsizetype close = name.indexOf(QLatin1String("]."), prefix.size());
    if (close < 0)
        return false;
    bool ok = false;
    // row is written even when false is returned. For example, publish[0].QoS and publish[x].QoS
    // are both refused.
    row = name.mid(prefix.size(), close - prefix.size()).toInt(&ok);
    field = name.mid(close + 2);
    return ok && row >= 1;
}

QString Topic_Of(const QList<Image_Field>& row)
{
    // Returns the value of the cell with the lowest column order, which names an added or removed
    // row. The result is empty when the row has no cells.
    return row.isEmpty() ? QString() : row.first().Value;
}

QString Row_Where(const char* table, int row)
{
    return QStringLiteral("%1 row %2").arg(QLatin1String(table)).arg(row);
}

void Compare_Rows(const char* table, const QList<QList<Image_Field>>& old_rows,
    const QList<QList<Image_Field>>& new_rows, QList<Image_Change>& changes)
{
    // Rows are paired by position, and cells within a pair by index, which relies on both sides
    // keeping their cells sorted by column order. Rows beyond the shorter side count as added or
    // removed; for example, 3 old rows and 5 new ones give rows 4 and 5 added.
    const qsizetype common = std::min(old_rows.size(), new_rows.size());
    for (qsizetype r = 0; r < common; ++r) {
        const QList<Image_Field>& a = old_rows[r];
        const QList<Image_Field>& b = new_rows[r];
        for (qsizetype c = 0; c < a.size() && c < b.size(); ++c) {
            if (a[c].Value != b[c].Value)
                changes.append({Image_Change::Kind::Changed, Row_Where(table, int(r + 1)) + QLatin1Char(' ') + a[c].Name,
                    a[c].Value, b[c].Value});
        }
    }
    for (qsizetype r = common; r < new_rows.size(); ++r)
        changes.append({Image_Change::Kind::Row_Added, Row_Where(table, int(r + 1)), QString(), Topic_Of(new_rows[r])});
    for (qsizetype r = common; r < old_rows.size(); ++r)
        changes.append({Image_Change::Kind::Row_Removed, Row_Where(table, int(r + 1)), Topic_Of(old_rows[r]), QString()});
}

// The content of an image from the dumps of its two banks; a partial dump
// of bank 2 leaves the rows it skips empty.
bool Content_Of_Dumps(const Bank_Images& images, const Bank_Dump (&dumps)[2], Image_Content& content, QString* error)
{
    const Lookup& lookup = The_Lookup();
    content = Image_Content{};
    // There is one slot per Field_Rules entry, so parameters come out in rule order. A second line
    // with the same name overwrites its slot.
    std::array<std::optional<QList<Image_Field>>, Rule_Count> by_rule;
    QList<Image_Field> others;
    QList<QList<int>> publish_order;
    QList<QList<int>> subscribe_order;
    const QString publish_prefix = QStringLiteral("publish[");
    const QString subscribe_prefix = QStringLiteral("subscribe[");

    // Index b pairs each dump with its bank's bytes, which Mobile_Fields reads, and with the kind
    // that dump must have.
    const QByteArray* const banks[] = {&images.Bank1, &images.Bank2};
    const Bank_Kind kinds[] = {Bank_Kind::Bank1, Bank_Kind::Bank2};
    for (int b = 0; b < 2; ++b) {
        const Bank_Dump& dump = dumps[b];
        // A dump that is not Ok, or not of the expected kind, ends the whole read. The error names
        // the bank counted from 1 and gives the dump's first problem, or says the dump is not that
        // bank.
        if (!dump.Ok() || dump.Kind != kinds[b]) {
            if (error)
                *error = QStringLiteral("bank %1: %2")
                             .arg(b + 1)
                             .arg(dump.Problems.isEmpty() ? QStringLiteral("not a bank %1").arg(b + 1) : dump.Problems.first());
            return false;
        }
        for (const QString& text : dump.Lines) {
            Dump_Line line;
            if (!Split_Line(text, line))
                continue;
            int row = 0;
            QStringView field;
            // Lines for rows go into cells. A row field without a column rule is dropped, not
            // compared.
            if (Split_Row_Name(line.Name, publish_prefix, row, field)) {
                const auto place = lookup.Publish.constFind(field.toString());
                if (place != lookup.Publish.constEnd())
                    Put_Cell(content.Publish, publish_order, row, *place, Plain_Value(line.Value));
                continue;
            }
            if (Split_Row_Name(line.Name, subscribe_prefix, row, field)) {
                const auto place = lookup.Subscribe.constFind(field.toString());
                if (place != lookup.Subscribe.constEnd())
                    Put_Cell(content.Subscribe, subscribe_order, row, *place, Plain_Value(line.Value));
                continue;
            }
            const QString name = line.Name.toString();
            const auto rule = lookup.Rules.constFind(name);
            if (rule == lookup.Rules.constEnd()) {
                // A field not known here is still compared, under its image name.
                if (!lookup.Derived.contains(name))
                    others.append({name, Plain_Value(line.Value), false});
                continue;
            }
            QList<Image_Field> fields;
            const Field_Rule& r = Field_Rules[*rule];
            // The mobile text expands to five fields, one per key. Any other rule gives one field,
            // marked secret when its key is secret.
            if (r.Keys == Mobile_Keys)
                Mobile_Fields(*banks[b], dump, line.At, fields);
            else
                fields.append({lookup.Labels[*rule], Plain_Value(line.Value), Is_Secret_Key(r.Key)});
            by_rule[std::size_t(*rule)] = std::move(fields);
        }
    }
    for (auto& fields : by_rule) {
        if (fields)
            content.Parameters.append(std::move(*fields));
    }
    // Fields without a rule come after every rule field, in the order the dump listed them.
    content.Parameters.append(others);
    return true;
}

// Rows are compared by what the compile put into the record, addresses
// aside: rows equal here decode to equal cells.
bool Same_Row(const TMQTT_Publish_Data& a, const TMQTT_Publish_Data& b)
{
    // Addresses are left out because a longer text in one row shifts the heap addresses of every
    // later row, and comparing them would mark those rows as changed too.
    return a.Description == b.Description && a.Publish_Topic.CString == b.Publish_Topic.CString
        && a.Retained == b.Retained && a.QoS == b.QoS && a.Input_Template == b.Input_Template
        && a.Output_Template == b.Output_Template && a.Source_IP_Address == b.Source_IP_Address
        && a.Position == b.Position && a.Length == b.Length && a.Type_Data == b.Type_Data && a.Timer == b.Timer
        && a.Options == b.Options;
}

bool Same_Subscribe_Row(const TMQTT& a, const TMQTT& b, qsizetype i)
{
    const TMQTT_Subscribe_Data& x = a.Subscribe_Data[i];
    const TMQTT_Subscribe_Data& y = b.Subscribe_Data[i];
    // i must be below both sides' sizes; Rows_To_Show only asks about such rows.
    return a.Topic_Filters[i].CString == b.Topic_Filters[i].CString && a.Topic_Filter_QoS[i] == b.Topic_Filter_QoS[i]
        && x.Position == y.Position && x.Length == y.Length && x.Type_SubData == y.Type_SubData
        && x.Input_Template == y.Input_Template && x.Output_Template == y.Output_Template
        && x.IP_Address == y.IP_Address && x.Port == y.Port && x.Proto == y.Proto;
}

// Which rows of one side a diff must decode: those that differ from the
// other side's row at the same place, and every row the other side lacks.
template <typename Same>
QList<bool> Rows_To_Show(qsizetype mine, qsizetype theirs, Same same)
{
    // For example, mine 4, theirs 2, with row 1 equal, gives {false, true, true, true}. Rows 3 and
    // 4 are shown because the other side lacks them.
    QList<bool> show(mine, true);
    for (qsizetype i = 0; i < std::min(mine, theirs); ++i)
        show[i] = !same(i);
    return show;
}

// A diff of two compiled images: bank 1 when it differs, and of bank 2 the
// header fields and rows whose content differs. What is skipped is skipped
// on both sides, so it is missing or empty on both and compares equal, as
// its full lines would.
bool Compiled_Changes(const Diff_Side (&sides)[2], QList<Image_Change>& changes, QString* error, int& failed)
{
    changes.clear();
    // Byte-equal images have no changes and need no decoding.
    if (sides[0].Images.Bank1 == sides[1].Images.Bank1 && sides[0].Images.Bank2 == sides[1].Images.Bank2)
        return true;
    // Both sides must carry their compiled records; Diff_Folders calls this function only when
    // they do.
    const TMQTT& a = *sides[0].Records;
    const TMQTT& b = *sides[1].Records;
    Dump_Rows rows[2];
    rows[0].Publish = Rows_To_Show(a.Publish_Data.size(), b.Publish_Data.size(),
        [&](qsizetype i) { return Same_Row(a.Publish_Data[i], b.Publish_Data[i]); });
    rows[1].Publish = Rows_To_Show(b.Publish_Data.size(), a.Publish_Data.size(),
        [&](qsizetype i) { return Same_Row(a.Publish_Data[i], b.Publish_Data[i]); });
    rows[0].Subscribe = Rows_To_Show(a.Subscribe_Data.size(), b.Subscribe_Data.size(),
        [&](qsizetype i) { return Same_Subscribe_Row(a, b, i); });
    rows[1].Subscribe = Rows_To_Show(b.Subscribe_Data.size(), a.Subscribe_Data.size(),
        [&](qsizetype i) { return Same_Subscribe_Row(a, b, i); });

    rows[0].Against = &sides[1].Images.Bank2;
    rows[1].Against = &sides[0].Images.Bank2;
    // Equal banks 1 give no change: neither side then shows its fields.
    const bool same_bank1 = sides[0].Images.Bank1 == sides[1].Images.Bank1;

    Image_Content content[2];
    for (int i = 0; i < 2; ++i) {
        const Bank_Images& images = sides[i].Images;
        // When both banks 1 are equal, an empty dump marked as bank 1 is used in place of a real
        // one, so no bank 1 line reaches either side's content.
        Bank_Dump dumps[2] = {Bank_Dump{}, Dump_Compiled_Bank2(images.Bank2, rows[i])};
        if (same_bank1)
            dumps[0].Kind = Bank_Kind::Bank1;
        else
            dumps[0] = Dump_Bank(images.Bank1);
        if (!Content_Of_Dumps(images, dumps, content[i], error)) {
            // failed names the side, 0 or 1, whose content could not be read.
            failed = i;
            return false;
        }
        // Rows after the last one shown exist too, empty.
        while (content[i].Publish.size() < rows[i].Publish.size())
            content[i].Publish.append(QList<Image_Field>());
        while (content[i].Subscribe.size() < rows[i].Subscribe.size())
            content[i].Subscribe.append(QList<Image_Field>());
    }
    // For example, take 3 publish rows per side where only row 1 differs. Both contents hold row 1
    // and are padded to 3 rows, so rows 2 and 3 compare as empty on both sides instead of being
    // reported as added or removed.
    changes = Compare_Images(content[0], content[1]);
    return true;
}

} // namespace

bool Read_Image_Content(const Bank_Images& images, Image_Content& content, QString* error)
{
    // Both banks are dumped in full. Diff_Folders uses this for bank pairs read from files and for
    // a compiled side that faces a bank pair.
    const Bank_Dump dumps[2] = {Dump_Bank(images.Bank1), Dump_Bank(images.Bank2)};
    return Content_Of_Dumps(images, dumps, content, error);
}

QList<Image_Change> Compare_Images(const Image_Content& old_content, const Image_Content& new_content)
{
    QList<Image_Change> changes;
    // Parameters are matched by name, not by position. If a name appears twice in the new content,
    // the later entry is the one found.
    QHash<QString, qsizetype> new_at;
    for (qsizetype i = 0; i < new_content.Parameters.size(); ++i)
        new_at.insert(new_content.Parameters[i].Name, i);
    for (const Image_Field& a : old_content.Parameters) {
        const auto found = new_at.constFind(a.Name);
        // A name absent from the new content compares as an empty value.
        const Image_Field missing{a.Name, QString(), a.Secret};
        const Image_Field& b = found == new_at.constEnd() ? missing : new_content.Parameters[*found];
        if (a.Value == b.Value)
            continue;
        const QString where = QStringLiteral("parameter ") + a.Name;
        // When either side is secret, the change is reported without its values.
        if (a.Secret || b.Secret)
            changes.append({Image_Change::Kind::Secret_Changed, where, QString(), QString()});
        else
            changes.append({Image_Change::Kind::Changed, where, a.Value, b.Value});
    }
    Compare_Rows("publish", old_content.Publish, new_content.Publish, changes);
    Compare_Rows("subscribe", old_content.Subscribe, new_content.Subscribe, changes);
    return changes;
}

QString Change_Line(const Image_Change& change)
{
    switch (change.What) {
    case Image_Change::Kind::Changed:
        // For example, "parameter X: 1 → 2", with the arrow character between the old and new
        // values.
        return QStringLiteral("%1: %2 \u2192 %3").arg(change.Where, change.Old, change.New);
    case Image_Change::Kind::Secret_Changed:
        return change.Where + QStringLiteral(": changed");
    case Image_Change::Kind::Row_Added:
        return QStringLiteral("%1 added: %2").arg(change.Where, change.New);
    case Image_Change::Kind::Row_Removed:
        return QStringLiteral("%1 removed: %2").arg(change.Where, change.Old);
    }
    // Reached only for a What outside the four kinds.
    return change.Where;
}

bool Read_Bank_Pair(const QString& bank1_path, const QString& bank2_path, Bank_Images& images, QString* error)
{
    const QString* const paths[] = {&bank1_path, &bank2_path};
    QByteArray* const into[] = {&images.Bank1, &images.Bank2};
    for (int b = 0; b < 2; ++b) {
        // Both files are capped at Bank2_Max_Size. Bank 2 is not read when bank 1 fails, and
        // images may then hold bank 1 only.
        File_Read read = Read_Regular_File(*paths[b], Bank2_Max_Size);
        if (!read.Ok()) {
            if (error)
                *error = read.Status == Read_Status::Missing ? QStringLiteral("%1: no such file").arg(*paths[b]) : read.Error;
            return false;
        }
        *into[b] = std::move(read.Bytes);
    }
    return true;
}

bool Side_Of_Folder(const QString& folder, Diff_Side& side, QString* error)
{
    // The side starts empty, so Records is set only by a successful compile. Diff_Folders uses
    // this to tell compiled sides from bank pairs.
    side = Diff_Side{};
    if (!QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(folder);
        return false;
    }
    const QString bank1 = Bank1_File_In(folder);
    const QString bank2 = Bank2_File_In(folder);
    // Either bank file alone makes this a bank pair; if only one is present, reading the other
    // fails as no such file.
    if (QFileInfo::exists(bank1) || QFileInfo::exists(bank2))
        return Read_Bank_Pair(bank1, bank2, side.Images, error);

    const Project_Layout layout(folder);
    Project_Sources sources;
    if (!Read_Project_Sources({layout.ParGen_File(), layout.Topic_File()}, sources, error))
        return false;
    // Only a folder holding neither source is refused here.
    if (!sources.ParGen && !sources.Topics) {
        if (error)
            *error = QStringLiteral("%1 holds neither %2 nor %3 nor a bank pair (%4, %5)")
                         .arg(folder, ParGen_File_Name, Topic_File_Name, Bank1_File_Name, Bank2_File_Name);
        return false;
    }
    TMQTT records;
    Compile_Result result = Compile_Image(std::move(sources), &records);
    if (!result.Ok()) {
        if (error)
            *error = result.Error;
        return false;
    }
    side.Images = std::move(result.Images);
    side.Records = std::move(records);
    return true;
}

// Returns the images only; the compiled records are dropped.
bool Images_Of_Folder(const QString& folder, Bank_Images& images, QString* error)
{
    Diff_Side side;
    if (!Side_Of_Folder(folder, side, error))
        return false;
    images = std::move(side.Images);
    return true;
}

bool Diff_Folders(const QString (&folders)[2], QList<Image_Change>& changes, int& failed, QString* error)
{
    changes.clear();
    Diff_Side sides[2];
    Image_Content content[2];
    // Sides in order, each read and, when it is a bank pair, checked before
    // the next is looked at, so the first side that fails is the one named.
    for (int i = 0; i < 2; ++i) {
        // failed is set before each step, so on false it names the side being read.
        failed = i;
        if (!Side_Of_Folder(folders[i], sides[i], error))
            return false;
        // Bank pairs are decoded at once, so an unreadable pair is reported before the next side
        // is opened. Compiled sides wait, because they may not need full decoding.
        if (!sides[i].Records && !Read_Image_Content(sides[i].Images, content[i], error))
            return false;
    }
    // Two compiled sides are compared from their records, decoding only the rows that differ.
    if (sides[0].Records && sides[1].Records)
        return Compiled_Changes(sides, changes, error, failed);
    // Otherwise, each compiled side is decoded in full to be compared with the bank pair.
    for (int i = 0; i < 2; ++i) {
        failed = i;
        if (sides[i].Records && !Read_Image_Content(sides[i].Images, content[i], error))
            return false;
    }
    changes = Compare_Images(content[0], content[1]);
    return true;
}

} // namespace velota
