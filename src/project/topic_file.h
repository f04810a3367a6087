#pragma once
// The publish and subscribe topic tables as records, and their project file
// MQTT_Set_Topic.xml, read and written through the topic schema.

#include "project/topic_schema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pugi {
class xml_document;
}

namespace velota {

#define VELOTA_ROW_FIELD(name, mandatory, missing, compile, compile_missing, new_row, ...) \
    QString name = QStringLiteral(new_row);

// Every field is a text kept exactly as entered; a new row holds what the
// schema gives a new row (QoS 0, the rest empty).
struct Publish_Row {
    VELOTA_PUBLISH_SCHEMA(VELOTA_ROW_FIELD)
    bool operator==(const Publish_Row&) const = default;
};

struct Subscribe_Row {
    VELOTA_SUBSCRIBE_SCHEMA(VELOTA_ROW_FIELD)
    bool operator==(const Subscribe_Row&) const = default;
};

#undef VELOTA_ROW_FIELD

// A row's fields in schema order, and back.
QStringList Row_Fields(const Publish_Row& row);
QStringList Row_Fields(const Subscribe_Row& row);
Publish_Row Publish_Row_From(const QStringList& fields);
Subscribe_Row Subscribe_Row_From(const QStringList& fields);

// What the file held beyond the rows that were read, for check to tell.
struct Topic_File_Extent {
    int Rows_In_File = 0;       // every row element of the table, past 50 too
    QList<quint32> Missing;     // per row read: bit i set when attribute i was missing
};

struct Topic_Tables {
    QList<Publish_Row> Publish;     // at most Topic_Table_Rows
    QList<Subscribe_Row> Subscribe; // at most Topic_Table_Rows
    Topic_File_Extent Publish_Extent;
    Topic_File_Extent Subscribe_Extent;
};

// Loads the file into tables (emptied first). A missing file gives two empty
// tables. On failure returns false with the reason in error; the rows read
// before a bad row stay in tables, while a file that is not well-formed XML
// loads no rows at all.
bool Load_Topic_Tables(const QString& path, Topic_Tables& tables, QString* error = nullptr);
bool Load_Topic_Tables_Bytes(const QByteArray& bytes, const QString& name, Topic_Tables& tables, QString* error = nullptr);
bool Parse_Topic_Tables(const pugi::xml_document& doc, const QString& name, Topic_Tables& tables, QString* error);

// How many rows of a table its save writes: from row 1 up to the first row
// without a topic, at most 50.
template <typename Row>
int Saved_Row_Count(const QList<Row>& rows)
{
    int n = 0;
    while (n < rows.size() && n < Topic_Table_Rows && Topic_Present(rows[n].Topic))
        ++n;
    return n;
}

// The whole file. Each table is written from row 1 up to the first row
// without a topic, at most 50 rows.
QByteArray Topic_Document(const Topic_Tables& tables);

bool Save_Topic_Tables(const QString& path, const Topic_Tables& tables, QString* error = nullptr);

} // namespace velota
