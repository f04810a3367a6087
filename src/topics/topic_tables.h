#pragma once
// The publish and subscribe topic tables and their project file
// MQTT_Set_Topic.xml.

#include <QByteArray>
#include <QList>
#include <QString>

namespace pugi {
class xml_document;
}

namespace velota {

inline constexpr int Topic_Table_Rows = 50;

// Attributes in file order: ATTR(name, value when missing, mandatory).
#define VELOTA_PUBLISH_ATTRIBUTES(ATTR) \
    ATTR(Topic, "", true) \
    ATTR(Retained, "", true) \
    ATTR(QoS, "", true) \
    ATTR(DataType, "", false) \
    ATTR(Dimension, "", false) \
    ATTR(Position, "", false) \
    ATTR(IPAddress, "", false) \
    ATTR(FormatHex, "N", false) \
    ATTR(InputTemplate, "", false) \
    ATTR(Template, "", false) \
    ATTR(OnChange, "N", false) \
    ATTR(OnCMD, "N", false) \
    ATTR(OnTimer, "N", false) \
    ATTR(Time, "", false) \
    ATTR(Mnemonic, "", true)

#define VELOTA_SUBSCRIBE_ATTRIBUTES(ATTR) \
    ATTR(Topic, "", true) \
    ATTR(Retained, "", true) \
    ATTR(QoS, "", true) \
    ATTR(DataType, "", false) \
    ATTR(Dimension, "", false) \
    ATTR(Position, "", false) \
    ATTR(IPAddress, "", false) \
    ATTR(Port, "", false) \
    ATTR(EthType, "", false) \
    ATTR(InputTemplate, "", false) \
    ATTR(FormatHex, "N", false) \
    ATTR(Template, "", false) \
    ATTR(Mnemonic, "", true)

#define VELOTA_ROW_FIELD(name, missing, mandatory) QString name;

// Every field is a text kept exactly as entered; a new row is all empty.
struct Publish_Row {
    VELOTA_PUBLISH_ATTRIBUTES(VELOTA_ROW_FIELD)
    bool operator==(const Publish_Row&) const = default;
};

struct Subscribe_Row {
    VELOTA_SUBSCRIBE_ATTRIBUTES(VELOTA_ROW_FIELD)
    bool operator==(const Subscribe_Row&) const = default;
};

#undef VELOTA_ROW_FIELD

struct Topic_Tables {
    QList<Publish_Row> Publish;     // at most Topic_Table_Rows
    QList<Subscribe_Row> Subscribe; // at most Topic_Table_Rows
};

// A row belongs to its table while its topic is not empty after trimming.
bool Topic_Present(const QString& topic);

// Loads the file into tables (emptied first). A missing file gives two empty
// tables. On failure returns false with the reason in error; the rows read
// before a bad row stay in tables, while a file that is not well-formed XML
// loads no rows at all.
bool Load_Topic_Tables(const QString& path, Topic_Tables& tables, QString* error = nullptr);
bool Load_Topic_Tables_Bytes(const QByteArray& bytes, const QString& name, Topic_Tables& tables, QString* error = nullptr);
bool Parse_Topic_Tables(const pugi::xml_document& doc, const QString& name, Topic_Tables& tables, QString* error);

// The whole file. Each table is written from row 1 up to the first row
// without a topic, at most 50 rows.
QByteArray Topic_Document(const Topic_Tables& tables);

bool Save_Topic_Tables(const QString& path, const Topic_Tables& tables, QString* error = nullptr);

} // namespace velota
