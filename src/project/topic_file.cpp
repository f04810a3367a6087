/*
 * Reads and writes the publish and subscribe topic tables as XML, taking every attribute from the
 * schema lists instead of naming fields. Loading starts from a file or from bytes and ends in
 * Parse_Topic_Tables. That function walks both table elements with Read_Table, which turns each
 * row's attributes into a field list in schema order and builds a row record from it. Read_Table
 * also notes, in the table's extent, the missing attributes and the total row count. Saving runs
 * the other way: Topic_Document writes each table's kept rows through Row_Fields, and
 * Save_Topic_Tables passes the bytes to Save_Xml_File.
 */
#include "project/topic_file.h"

#include "common/text_rules.h"
#include "common/xml_escape.h"
#include "common/xml_file.h"

#include <pugixml.hpp>

namespace velota {
namespace {

// Expanded once per schema entry. The first builds a brace list of the row's members in schema
// order. The second assigns field c to the matching member and advances c. Fields and members line
// up only because both follow the same schema macro.
#define VELOTA_FIELD_TEXT(name, ...) r.name,
#define VELOTA_FIELD_SET(name, ...) r.name = fields.value(c++);

// Writes ' name="value"' with only the value escaped; the name is passed from the schema as it
// stands.
void Append_Attribute(QByteArray& out, const char* name, const QString& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    Append_Xml_Escaped(out, value, true);
    out += '"';
}

QString Missing_Attribute_Error(const QString& name, Topic_Table table, int row, const char* attribute)
{
    // The row is 1-based and equals the count of rows already read plus one. For example, the
    // third row element failing gives "row 3".
    return QStringLiteral("%1: row %2 of %3 has no attribute %4.")
        .arg(name)
        .arg(row)
        .arg(QLatin1String(Topic_Table_Element(table)), QLatin1String(attribute));
}

// Reads one table's rows through the schema; false at a row without a
// mandatory attribute.
template <typename Row, typename Make>
bool Read_Table(pugi::xml_node element, Topic_Table table, const QString& name, QList<Row>& rows,
    Topic_File_Extent& extent, Make make, QString* error)
{
    const QList<Topic_Attribute>& schema = Topic_Schema(table);
    for (pugi::xml_node row : element.children()) {
        // Every row element counts here, including those past the limit, so the warnings can tell
        // how many the file held.
        ++extent.Rows_In_File;
        // Rows past Topic_Table_Rows (50) are skipped unread, so a missing mandatory attribute
        // there does not fail the load.
        if (rows.size() == Topic_Table_Rows)
            continue;
        QStringList fields;
        quint32 missing = 0;
        for (int i = 0; i < schema.size(); ++i) {
            const pugi::xml_attribute a = row.attribute(schema[i].Name);
            if (!a) {
                // A missing mandatory attribute stops the load; rows appended before it stay in
                // rows.
                if (schema[i].Mandatory) {
                    if (error)
                        *error = Missing_Attribute_Error(name, table, int(rows.size()) + 1, schema[i].Name);
                    return false;
                }
                // Bit i marks attribute i as missing. For example, a missing publish FormatHex
                // (index 7) sets 0x80. The publish schema has 15 attributes, so the bits fit in
                // 32.
                missing |= 1u << i;
                // The editor's value for a missing attribute takes its place, for example "N" for
                // FormatHex, so every field list has one entry per attribute.
                fields.append(QString::fromUtf8(schema[i].Missing));
            } else {
                fields.append(From_Utf8(a.value()));
            }
        }
        rows.append(make(fields));
        // Missing stays parallel to rows, with one entry per appended row.
        extent.Missing.append(missing);
    }
    return true;
}

template <typename Row>
void Write_Table(QByteArray& out, Topic_Table table, const QList<Row>& rows)
{
    const QList<Topic_Attribute>& schema = Topic_Schema(table);
    // Only rows up to the first empty topic, and at most 50, are written; later rows are left out
    // of the file.
    const int count = Saved_Row_Count(rows);
    for (int r = 0; r < count; ++r) {
        const QStringList fields = Row_Fields(rows[r]);
        out += '<';
        out += Topic_Row_Element;
        for (int i = 0; i < schema.size(); ++i)
            Append_Attribute(out, schema[i].Name, fields[i]);
        out += "/>";
    }
}

} // namespace

QStringList Row_Fields(const Publish_Row& r) { return {VELOTA_PUBLISH_SCHEMA(VELOTA_FIELD_TEXT)}; }
QStringList Row_Fields(const Subscribe_Row& r) { return {VELOTA_SUBSCRIBE_SCHEMA(VELOTA_FIELD_TEXT)}; }

Publish_Row Publish_Row_From(const QStringList& fields)
{
    Publish_Row r;
    int c = 0;
    VELOTA_PUBLISH_SCHEMA(VELOTA_FIELD_SET)
    return r;
}

Subscribe_Row Subscribe_Row_From(const QStringList& fields)
{
    Subscribe_Row r;
    int c = 0;
    VELOTA_SUBSCRIBE_SCHEMA(VELOTA_FIELD_SET)
    return r;
}

#undef VELOTA_FIELD_TEXT
#undef VELOTA_FIELD_SET

bool Parse_Topic_Tables(const pugi::xml_document& doc, const QString& name, Topic_Tables& tables, QString* error)
{
    // Cleared first, so a failure leaves only the rows read before it.
    tables = {};
    const pugi::xml_node root = Document_Root(doc);
    // Publish is read before Subscribe. A missing or bad Publish table returns before Subscribe is
    // looked at, leaving Subscribe empty.
    for (Topic_Table table : {Topic_Table::Publish, Topic_Table::Subscribe}) {
        const pugi::xml_node element = root.child(Topic_Table_Element(table));
        if (!element) {
            if (error)
                *error = QStringLiteral("%1 has no %2 element.").arg(name, QLatin1String(Topic_Table_Element(table)));
            return false;
        }
        const bool read = table == Topic_Table::Publish
            ? Read_Table(element, table, name, tables.Publish, tables.Publish_Extent, Publish_Row_From, error)
            : Read_Table(element, table, name, tables.Subscribe, tables.Subscribe_Extent, Subscribe_Row_From, error);
        if (!read)
            return false;
    }
    return true;
}

bool Load_Topic_Tables_Bytes(const QByteArray& bytes, const QString& name, Topic_Tables& tables, QString* error)
{
    // Cleared before loading, so text that is not well-formed XML leaves both tables empty.
    tables = {};
    pugi::xml_document doc;
    const Xml_Load_Result loaded = Load_Xml_Bytes(bytes, name, doc);
    if (loaded.status != Xml_Status::Loaded) {
        if (error)
            *error = loaded.error;
        return false;
    }
    return Parse_Topic_Tables(doc, name, tables, error);
}

bool Load_Topic_Tables(const QString& path, Topic_Tables& tables, QString* error)
{
    tables = {};
    pugi::xml_document doc;
    // Files larger than Max_Project_File_Size are handled by Load_Xml_File, not read into tables
    // here.
    const Xml_Load_Result loaded = Load_Xml_File(path, doc, Max_Project_File_Size);
    // A missing file is not an error: both tables stay empty and the load succeeds.
    if (loaded.status == Xml_Status::Missing)
        return true;
    if (loaded.status == Xml_Status::Failed) {
        if (error)
            *error = loaded.error;
        return false;
    }
    return Parse_Topic_Tables(doc, path, tables, error);
}

QByteArray Topic_Document(const Topic_Tables& tables)
{
    QByteArray out;
    const auto open = [&out](const char* element) {
        out += '<';
        out += element;
        out += '>';
    };
    const auto close = [&out](const char* element) {
        out += "</";
        out += element;
        out += '>';
    };
    open(Topic_Root_Element);
    open(Topic_Table_Element(Topic_Table::Publish));
    Write_Table(out, Topic_Table::Publish, tables.Publish);
    close(Topic_Table_Element(Topic_Table::Publish));
    open(Topic_Table_Element(Topic_Table::Subscribe));
    Write_Table(out, Topic_Table::Subscribe, tables.Subscribe);
    close(Topic_Table_Element(Topic_Table::Subscribe));
    close(Topic_Root_Element);
    // The project comment goes after the root element closes, as the last thing in the document.
    out += "<!--";
    out += Project_File_Comment;
    out += "-->";
    return out;
}

bool Save_Topic_Tables(const QString& path, const Topic_Tables& tables, QString* error)
{
    return Save_Xml_File(path, Topic_Document(tables), error);
}

} // namespace velota
