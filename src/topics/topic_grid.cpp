#include "topics/topic_grid.h"

#include "common/read_file.h"

namespace velota {
namespace {

const QStringList QoS_Items = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};

QList<Topic_Column> Publish_Columns()
{
    using E = Cell_Editor;
    return {
        {nullptr, 714, 0, E::Row_Number, true, false, {}},
        {"Topic", 715, 719, E::Text, true, false, {}},
        {"Retained", 716, 720, E::Check, true, false, {}},
        {"QoS", 717, 721, E::List, true, false, QoS_Items},
        {"DataType", 737, 740, E::Text, false, false, {}},
        {"Dimension", 738, 741, E::Text, false, false, {}},
        {"Position", 739, 742, E::Text, false, false, {}},
        {"IPAddress", 762, 764, E::Text, true, false, {}},
        {"FormatHex", 5000, 5002, E::Check, false, false, {}},
        {"InputTemplate", 763, 765, E::Text, true, true, {}},
        {"Template", 735, 736, E::Text_List, true, true, {QStringLiteral("$VALUE$")}},
        {"OnChange", 781, 782, E::Check, false, false, {}},
        {"OnCMD", 783, 786, E::Check, false, false, {}},
        {"OnTimer", 784, 787, E::Check, false, false, {}},
        {"Time", 785, 788, E::Text, false, false, {}},
        {"Mnemonic", 718, 722, E::Text, true, false, {}},
    };
}

QList<Topic_Column> Subscribe_Columns()
{
    using E = Cell_Editor;
    return {
        {nullptr, 724, 0, E::Row_Number, true, false, {}},
        {"Topic", 725, 729, E::Text, true, false, {}},
        {"Retained", 726, 730, E::Check, false, false, {}},
        {"QoS", 727, 731, E::List, true, false, QoS_Items},
        {"DataType", 743, 747, E::Text, false, false, {}},
        {"Dimension", 744, 748, E::Text, false, false, {}},
        {"Position", 745, 749, E::Text, false, false, {}},
        {"IPAddress", 766, 770, E::Text, true, false, {}},
        {"Port", 767, 771, E::Text, true, false, {}},
        {"EthType", 768, 772, E::List, true, false, {QStringLiteral("TCP"), QStringLiteral("UDP")}},
        {"InputTemplate", 769, 773, E::Text, true, true, {}},
        {"FormatHex", 5001, 5003, E::Check, false, false, {}},
        {"Template", 746, 750, E::Text_List, true, true, {QStringLiteral("$VALUE$")}},
        {"Mnemonic", 728, 732, E::Text, true, false, {}},
    };
}

#define VELOTA_FIELD_TEXT(name, missing, mandatory) r.name,
#define VELOTA_FIELD_SET(name, missing, mandatory) r.name = cells[c++];

QStringList Publish_Fields(const Publish_Row& r) { return {VELOTA_PUBLISH_ATTRIBUTES(VELOTA_FIELD_TEXT)}; }
QStringList Subscribe_Fields(const Subscribe_Row& r) { return {VELOTA_SUBSCRIBE_ATTRIBUTES(VELOTA_FIELD_TEXT)}; }

Publish_Row Publish_From(const QStringList& cells)
{
    Publish_Row r;
    int c = 1;
    VELOTA_PUBLISH_ATTRIBUTES(VELOTA_FIELD_SET)
    return r;
}

Subscribe_Row Subscribe_From(const QStringList& cells)
{
    Subscribe_Row r;
    int c = 1;
    VELOTA_SUBSCRIBE_ATTRIBUTES(VELOTA_FIELD_SET)
    return r;
}

#undef VELOTA_FIELD_TEXT
#undef VELOTA_FIELD_SET

template <typename Row, typename Fields>
void Put_Rows(const QList<Row>& rows, Text_Grid& grid, Fields fields)
{
    for (qsizetype i = 0; i < rows.size() && i < grid.Data_Rows(); ++i) {
        const QStringList texts = fields(rows[i]);
        QStringList& cells = grid.Rows[i];
        for (qsizetype c = 0; c < texts.size(); ++c)
            cells[c + 1] = texts[c];
    }
}

} // namespace

const QList<Topic_Column>& Topic_Columns(Topic_Grid_Kind kind)
{
    static const QList<Topic_Column> publish = Publish_Columns();
    static const QList<Topic_Column> subscribe = Subscribe_Columns();
    return kind == Topic_Grid_Kind::Publish ? publish : subscribe;
}

Text_Grid Empty_Topic_Grid(Topic_Grid_Kind kind)
{
    const QList<Topic_Column>& columns = Topic_Columns(kind);
    QList<bool> checks;
    for (const Topic_Column& c : columns)
        checks.append(c.Editor == Cell_Editor::Check);
    return Text_Grid(Topic_Table_Rows, checks);
}

void Put_Tables(const Topic_Tables& tables, Text_Grid& publish, Text_Grid& subscribe)
{
    Put_Rows(tables.Publish, publish, Publish_Fields);
    Put_Rows(tables.Subscribe, subscribe, Subscribe_Fields);
}

Topic_Tables Take_Tables(const Text_Grid& publish, const Text_Grid& subscribe)
{
    Topic_Tables tables;
    for (const QStringList& cells : publish.Rows)
        tables.Publish.append(Publish_From(cells));
    for (const QStringList& cells : subscribe.Rows)
        tables.Subscribe.append(Subscribe_From(cells));
    return tables;
}

Topic_Load Read_Topic_File(const QString& path, Topic_Tables& tables, QString& error, QByteArray* bytes)
{
    tables = {};
    File_Read read = Read_Regular_File(path, Topic_File_Max_Size);
    if (read.Status == Read_Status::Missing)
        return Topic_Load::Missing;
    if (read.Status == Read_Status::Failed) {
        error = read.Error;
        return Topic_Load::Failed;
    }
    const bool loaded = Load_Topic_Tables_Bytes(read.Bytes, path, tables, &error);
    if (bytes)
        *bytes = std::move(read.Bytes);
    return loaded ? Topic_Load::Loaded : Topic_Load::Failed;
}

} // namespace velota
