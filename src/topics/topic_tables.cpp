/*
 * Reads and writes the topic tables as XML. Parse_Topic_Tables takes the document's first child as
 * root, requires its MQTT_Publish and MQTT_Subscribe children, and reads every child of each as
 * one row, attribute by attribute through the X-macro lists. Loading from bytes and from a file
 * both end in that parse, and a missing file counts as empty tables. Writing runs the same
 * attribute lists the other way round, and stops each table at its first row with a blank topic.
 */
#include "topics/topic_tables.h"

#include "common/text_rules.h"
#include "common/xml_escape.h"
#include "common/xml_file.h"

#include <pugixml.hpp>

namespace velota {
namespace {

void Append_Attribute(QByteArray& out, const char* name, const QString& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    Append_Xml_Escaped(out, value, true);
    out += '"';
}

QString Missing_Attribute_Error(const QString& name, const char* table, int row, const char* attribute)
{
    // The row number is 1-based, counted within its own table.
    return QStringLiteral("%1: row %2 of %3 has no attribute %4.")
        .arg(name)
        .arg(row)
        .arg(QLatin1String(table), QLatin1String(attribute));
}

// Reads one attribute into field; false when a mandatory one is missing.
bool Read_Attribute(pugi::xml_node row, const char* attribute, const char* missing, bool mandatory, QString& field)
{
    const pugi::xml_attribute a = row.attribute(attribute);
    // A missing attribute takes the given default text; only a mandatory one makes the read fail.
    if (!a) {
        field = QString::fromUtf8(missing);
        return !mandatory;
    }
    field = From_Utf8(a.value());
    return true;
}

} // namespace

bool Topic_Present(const QString& topic)
{
    return !Trim_Blanks(QStringView(topic)).isEmpty();
}

bool Parse_Topic_Tables(const pugi::xml_document& doc, const QString& name, Topic_Tables& tables, QString* error)
{
    // Cleared first, so a failure leaves only the rows read before the error.
    tables = {};
    // The root's own name is not checked.
    const pugi::xml_node root = doc.first_child();
    const pugi::xml_node publish = root.child("MQTT_Publish");
    if (!publish) {
        if (error)
            *error = QStringLiteral("%1 has no MQTT_Publish element.").arg(name);
        return false;
    }
    for (pugi::xml_node row : publish.children()) {
        // Rows beyond Topic_Table_Rows are skipped without an error.
        if (tables.Publish.size() == Topic_Table_Rows)
            break;
        Publish_Row r;
// Each list entry's name is used twice, as the XML attribute name through # and as the member of r
// that receives it.
#define VELOTA_READ(attribute, missing, mandatory) \
    if (!Read_Attribute(row, #attribute, missing, mandatory, r.attribute)) { \
        if (error) \
            *error = Missing_Attribute_Error(name, "MQTT_Publish", int(tables.Publish.size()) + 1, #attribute); \
        return false; \
    }
        // The first failing attribute ends the whole parse at once.
        VELOTA_PUBLISH_ATTRIBUTES(VELOTA_READ)
        tables.Publish.append(std::move(r));
    }
    const pugi::xml_node subscribe = root.child("MQTT_Subscribe");
    // A missing subscribe table fails the parse even though the publish rows were read.
    if (!subscribe) {
        if (error)
            *error = QStringLiteral("%1 has no MQTT_Subscribe element.").arg(name);
        return false;
    }
    for (pugi::xml_node row : subscribe.children()) {
        if (tables.Subscribe.size() == Topic_Table_Rows)
            break;
        Subscribe_Row r;
#undef VELOTA_READ
#define VELOTA_READ(attribute, missing, mandatory) \
    if (!Read_Attribute(row, #attribute, missing, mandatory, r.attribute)) { \
        if (error) \
            *error = Missing_Attribute_Error(name, "MQTT_Subscribe", int(tables.Subscribe.size()) + 1, #attribute); \
        return false; \
    }
        VELOTA_SUBSCRIBE_ATTRIBUTES(VELOTA_READ)
#undef VELOTA_READ
        tables.Subscribe.append(std::move(r));
    }
    return true;
}

bool Load_Topic_Tables_Bytes(const QByteArray& bytes, const QString& name, Topic_Tables& tables, QString* error)
{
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
    const Xml_Load_Result loaded = Load_Xml_File(path, doc, Max_Project_File_Size);
    // No file gives empty tables and success, just as a table without rows would.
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
    out += "<MQTT_Set_Topic><MQTT_Publish>";
    for (qsizetype i = 0; i < tables.Publish.size() && i < Topic_Table_Rows; ++i) {
        const Publish_Row& r = tables.Publish[i];
        // Rows after the first blank topic are not written, whatever they hold;
        // Rows_After_Empty_Topic counts the in-use ones among them so the user can be asked first.
        if (!Topic_Present(r.Topic))
            break;
        out += "<row";
#define VELOTA_WRITE(attribute, missing, mandatory) Append_Attribute(out, #attribute, r.attribute);
        VELOTA_PUBLISH_ATTRIBUTES(VELOTA_WRITE)
        out += "/>";
    }
    out += "</MQTT_Publish><MQTT_Subscribe>";
    for (qsizetype i = 0; i < tables.Subscribe.size() && i < Topic_Table_Rows; ++i) {
        const Subscribe_Row& r = tables.Subscribe[i];
        if (!Topic_Present(r.Topic))
            break;
        out += "<row";
        VELOTA_SUBSCRIBE_ATTRIBUTES(VELOTA_WRITE)
#undef VELOTA_WRITE
        out += "/>";
    }
    // The project comment follows the closing root tag.
    out += "</MQTT_Subscribe></MQTT_Set_Topic><!--";
    out += Project_File_Comment;
    out += "-->";
    return out;
}

bool Save_Topic_Tables(const QString& path, const Topic_Tables& tables, QString* error)
{
    return Save_Xml_File(path, Topic_Document(tables), error);
}

} // namespace velota
