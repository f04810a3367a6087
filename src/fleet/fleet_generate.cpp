/*
 * Builds one project per device-list row from a template project, checks each project, and writes
 * them all only if every one passes. Plan_Fleet reads the CSV file and hands the bytes to
 * Plan_Fleet_Bytes. That function loads the template's parameters and topic tables and maps each
 * header column to a parameter key or a ${NAME} placeholder. For each row it fills a copy of the
 * template, keeps only the first reason for refusing the device, and writes the result into a
 * temporary stage folder for Check_Project. Write_Fleet then writes a plan that Writable accepts,
 * and Fleet_Plan_Lines reports it.
 */
#include "fleet/fleet_generate.h"

#include "common/paths.h"
#include "common/read_file.h"
#include "common/text_rules.h"
#include "fleet/fleet_messages.h"
#include "fleet/project_check.h"
#include "lang/message_table.h"
#include "project/project_layout.h"
#include "project/project_names.h"
#include "topics/topic_csv.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <pugixml.hpp>

namespace velota {
namespace {

using Values = QList<QPair<QString, QString>>;

bool Name_Char(QChar c)
{
    // Only ASCII letters, digits and underscore are allowed, so any other letter ends a name.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// "${NAME}" with a name of letters, digits and underscores; the name, or an
// empty text for any other header.
QString Placeholder_Name(const QString& header)
{
    // The size test rejects "${}", whose name would be empty; "${SITE}" gives "SITE".
    if (!header.startsWith(QLatin1String("${")) || !header.endsWith(u'}') || header.size() < 4)
        return {};
    const QString name = header.mid(2, header.size() - 3);
    for (QChar c : name) {
        if (!Name_Char(c))
            return {};
    }
    return name;
}

// What each column of the header sets.
struct Column {
    // When Key is set, Parameter is the column's key; otherwise Placeholder holds the name, and
    // Parameter keeps its default unused.
    bool Key = false;
    PG_Key Parameter = PG_Key::Select_Device;
    QString Placeholder; // the name between ${ and }
};

bool Map_Columns(const QStringList& header, QList<Column>& columns, QString& error)
{
    QStringList seen;
    // Starts at 1 because column 0 is the project name, so columns[c] describes header[c + 1].
    for (qsizetype i = 1; i < header.size(); ++i) {
        const QString text = Trim_Blanks(header[i]);
        Column column;
        const QByteArray latin = text.toLatin1();
        // toLatin1 replaces characters it cannot encode, so the round-trip test stops a header
        // with such characters from matching a key by accident.
        if (Find_Key(latin.constData(), column.Parameter) && QString::fromLatin1(latin) == text) {
            column.Key = true;
        } else {
            column.Placeholder = Placeholder_Name(text);
            if (column.Placeholder.isEmpty()) {
                error = Msg(Msg_Fleet_Column_Unknown).arg(text);
                return false;
            }
        }
        // Duplicates are compared on the trimmed text with letter case kept. An unknown column is
        // reported before a repeated one.
        if (seen.contains(text)) {
            error = Msg(Msg_Fleet_Column_Twice).arg(text);
            return false;
        }
        seen << text;
        columns << column;
    }
    return true;
}

// The template's parameters with the placeholders filled and the device's
// keys set, read back through the parameter file's own reader.
ParGen Device_Values(const QByteArray& template_document, const Values& placeholders,
    const QList<QPair<PG_Key, QString>>& keys, QStringList& unset)
{
    pugi::xml_document doc;
    doc.load_buffer(template_document.constData(), size_t(template_document.size()));
    pugi::xml_node root = doc.document_element();
    // Only the direct child elements' own text is filled; attributes and deeper elements are left
    // as they are.
    for (pugi::xml_node element : root.children()) {
        if (element.type() != pugi::node_element)
            continue;
        const QString text = QString::fromUtf8(element.text().get());
        const QString filled = Fill_Placeholders(text, placeholders, unset);
        // Only changed texts are written back, so elements without a placeholder keep their nodes
        // as loaded.
        if (filled != text)
            element.text().set(filled.toUtf8().constData());
    }
    // Keys are set after placeholders are filled, so a key column's cell is used verbatim and
    // replaces any template text. A key the template lacks is appended as a new element.
    for (const auto& [key, value] : keys) {
        pugi::xml_node element = root.child(Key_Name(key));
        if (!element)
            element = root.append_child(Key_Name(key));
        element.text().set(value.toUtf8().constData());
    }
    struct Writer : pugi::xml_writer {
        QByteArray out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
    } writer;
    doc.save(writer, "", pugi::format_raw);
    // Reading the filled document back through the parameter file's reader gives the device the
    // values a saved ParGen.xml would give.
    return Read_ParGen_Bytes(writer.out, ParGen_File_Name);
}

template <typename Row>
QList<Row> Filled_Rows(const QList<Row>& rows, const Values& placeholders, QStringList& unset)
{
    QList<Row> out;
    out.reserve(rows.size());
    for (const Row& row : rows) {
        // Both row types go through their text fields, so one loop fills publish and subscribe
        // rows alike.
        QStringList fields = Row_Fields(row);
        for (QString& f : fields)
            f = Fill_Placeholders(f, placeholders, unset);
        if constexpr (std::is_same_v<Row, Publish_Row>)
            out << Publish_Row_From(fields);
        else
            out << Subscribe_Row_From(fields);
    }
    return out;
}

// Check names the files by their paths; a device's own folder stands in
// the stage for its project, so its texts name the project instead.
QString Named_For(QString text, const QString& stage_folder, const QString& project)
{
    // Every occurrence of the stage folder's path in the text becomes the project's name.
    return text.replace(stage_folder, project);
}

} // namespace

int Fleet_Plan::Refused() const
{
    // Counts the devices that have a refusal reason.
    int n = 0;
    for (const Fleet_Device& d : Devices)
        n += !d.Error.isEmpty();
    return n;
}

QString Fill_Placeholders(const QString& text, const Values& values, QStringList& unset)
{
    if (!text.contains(QLatin1String("${")))
        return text;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1String("${"), i);
        if (open < 0)
            break;
        qsizetype end = open + 2;
        while (end < text.size() && Name_Char(text[end]))
            ++end;
        out += text.mid(i, open - i);
        // A "${" not followed by name characters and a closing brace is copied, and scanning
        // resumes just after it. For example, in "${a ${B}" the first "${" is kept, then "${B}" is
        // replaced, giving "${a " followed by B's value.
        if (end == open + 2 || end >= text.size() || text[end] != u'}') {
            // Not a placeholder: kept as written.
            out += text.mid(open, 2);
            i = open + 2;
            continue;
        }
        const QString name = text.mid(open + 2, end - open - 2);
        bool found = false;
        // The first pair with this name wins.
        for (const auto& [n, v] : values) {
            if (n == name) {
                out += v;
                found = true;
                break;
            }
        }
        // A name with no value stays in the text as written and is recorded in unset only once.
        if (!found) {
            out += text.mid(open, end + 1 - open);
            if (!unset.contains(name))
                unset << name;
        }
        i = end + 1;
    }
    out += text.mid(i);
    return out;
}

Fleet_Plan Plan_Fleet(const QString& template_dir, const QString& devices_csv, const QString& projects_dir, bool replace)
{
    // A missing list gets its own message; any other read failure passes on the reader's error.
    const File_Read read = Read_Regular_File(devices_csv, Device_List_Max_Size);
    if (!read.Ok()) {
        Fleet_Plan plan;
        plan.Error = read.Status == Read_Status::Missing
            ? Msg(Msg_Fleet_List_Refused).arg(devices_csv, QStringLiteral("does not exist"))
            : read.Error;
        return plan;
    }
    return Plan_Fleet_Bytes(template_dir, read.Bytes, devices_csv, projects_dir, replace);
}

Fleet_Plan Plan_Fleet_Bytes(const QString& template_dir, const QByteArray& devices, const QString& devices_name,
    const QString& projects_dir, bool replace)
{
    Fleet_Plan plan;
    if (!QFileInfo(template_dir).isDir()) {
        plan.Error = Msg(Msg_Fleet_Template_Missing).arg(template_dir);
        return plan;
    }
    // The template through the project model, as the editors read it.
    const Project_Layout template_layout(template_dir);
    QString error;
    const ParGen template_values = Read_ParGen(template_layout.ParGen_File(), &error);
    Topic_Tables template_topics;
    // The topic file is read only when the parameters loaded, so the first error found is the one
    // reported.
    if (error.isEmpty())
        Load_Topic_Tables(template_layout.Topic_File(), template_topics, &error);
    if (!error.isEmpty()) {
        plan.Error = error;
        return plan;
    }
    // Each device starts from the template's values as ParGen_Document writes them, not from the
    // file's own bytes.
    const QByteArray template_document = ParGen_Document(template_values);

    QList<QStringList> rows;
    if (!Read_Csv_Rows(devices, rows, error)) {
        plan.Error = Msg(Msg_Fleet_List_Refused).arg(devices_name, error);
        return plan;
    }
    // Spreadsheets often end a sheet with rows of empty cells.
    const auto blank = [](const QStringList& row) {
        for (const QString& cell : row) {
            if (!Trim_Blanks(cell).isEmpty())
                return false;
        }
        return true;
    };
    // Only trailing blank rows are dropped; a blank row in the middle stays a device row.
    while (!rows.isEmpty() && blank(rows.last()))
        rows.removeLast();
    // At least the header and one device row are required.
    if (rows.size() < 2) {
        plan.Error = Msg(Msg_Fleet_List_Refused).arg(devices_name, Msg(Msg_Fleet_List_Empty));
        return plan;
    }
    const QStringList header = rows.takeFirst();
    QList<Column> columns;
    if (!Map_Columns(header, columns, error)) {
        plan.Error = Msg(Msg_Fleet_List_Refused).arg(devices_name, error);
        return plan;
    }

    const QStringList existing = Load_Existing_Configuration(projects_dir);
    // Case folding makes "Pump" and "pump" one name; if rows 1 and 3 both use it, row 3 is refused
    // and row 1 is cited.
    QHash<QString, int> names; // folded name -> row from 1
    QTemporaryDir stage;
    for (int r = 0; r < rows.size(); ++r) {
        QStringList cells;
        for (const QString& cell : rows[r])
            cells << Csv_Cell_Text(cell);
        Fleet_Device device;
        device.Name = Trim_Blanks(cells.value(0));
        // Keeps the first reason only, while the remaining steps still run, so a row with the
        // wrong number of fields is reported as such even if its name is also refused.
        const auto refuse = [&](const QString& why) {
            if (device.Error.isEmpty())
                device.Error = why;
        };
        if (cells.size() != header.size())
            refuse(Msg(Msg_Fleet_Row_Fields).arg(cells.size()).arg(header.size()));
        if (const int f = Unsavable_Field(cells); f >= 0)
            refuse(Msg(Msg_Fleet_Control_Character).arg(Trim_Blanks(header.value(f))));
        QString why;
        // Only code 106 combined with replace marks the device as replacing a project; any other
        // code, or 106 without replace, refuses it.
        if (const int failure = Project_Name_Failure(projects_dir, existing, device.Name, &why)) {
            if (failure == 106 && replace)
                device.Replaces = true;
            else
                refuse(why.isEmpty() ? Msg(failure) : Msg(failure) + QLatin1Char(' ') + why);
        }
        const QString folded = device.Name.toCaseFolded();
        // value returns 0 for an unseen name, and row numbers start at 1, so any positive value
        // means the name was seen before.
        if (const int other = names.value(folded); other > 0)
            refuse(Msg(Msg_Fleet_Name_Twice).arg(other));
        else
            names.insert(folded, r + 1);

        Values placeholders;
        QList<QPair<PG_Key, QString>> keys;
        // The bound on cells guards short rows, which are already refused for their field count,
        // from indexing past their end.
        for (qsizetype c = 0; c < columns.size() && c + 1 < cells.size(); ++c) {
            if (columns[c].Key)
                keys.append({columns[c].Parameter, cells[c + 1]});
            else
                placeholders.append({columns[c].Placeholder, cells[c + 1]});
        }
        QStringList unset;
        device.Values = Device_Values(template_document, placeholders, keys, unset);
        for (const QString& name : unset)
            refuse(Msg(Msg_Fleet_Placeholder_Unset).arg(QStringLiteral("${%1}").arg(name), ParGen_File_Name));
        // Cleared so that placeholders unset in the topic rows are reported apart, naming the
        // topic file.
        unset.clear();
        device.Topics.Publish = Filled_Rows(template_topics.Publish, placeholders, unset);
        device.Topics.Subscribe = Filled_Rows(template_topics.Subscribe, placeholders, unset);
        for (const QString& name : unset)
            refuse(Msg(Msg_Fleet_Placeholder_Unset).arg(QStringLiteral("${%1}").arg(name), Topic_File_Name));

        // Checked where it will stand, as check would check it there.
        if (device.Error.isEmpty()) {
            const QString folder = stage.filePath(QStringLiteral("device-%1").arg(r + 1));
            const Project_Layout layout(folder);
            // The steps run in order and stop at the first failure; the message comes from the
            // write that failed, or from the stage when no write left one.
            if (!stage.isValid() || !QDir().mkdir(folder) || !Write_ParGen(layout.ParGen_File(), device.Values, &error)
                || !Save_Topic_Tables(layout.Topic_File(), device.Topics, &error)) {
                refuse(error.isEmpty() ? stage.errorString() : error);
            } else {
                const Check_Report report = Check_Project(folder);
                if (report.Code == 2)
                    refuse(Named_For(report.Fatal, folder, device.Name));
                else if (report.Code != 0)
                    refuse(Named_For(report.Verdict, folder, device.Name));
                // Each device's folder is removed after its check, so the stage holds at most one
                // project at a time.
                QDir(folder).removeRecursively();
            }
        }
        plan.Devices << device;
    }
    return plan;
}

bool Write_Fleet(const Fleet_Plan& plan, const QString& projects_dir, QString* error)
{
    // Nothing is written unless the plan has no overall error, at least one device, and no refused
    // device.
    if (!plan.Writable())
        return false;
    for (const Fleet_Device& device : plan.Devices) {
        // A replaced project keeps its folder's own spelling.
        QString name = device.Name;
        if (device.Replaces) {
            // The folder list is reloaded for each replacing device, and the existing spelling is
            // used; for example, list name "PUMP" writes into an existing "Pump".
            const QStringList existing = Load_Existing_Configuration(projects_dir);
            if (const int i = Search_Open_Conf(existing, name); i >= 0)
                name = existing[i];
        }
        const Project_Layout layout(Join_Path(projects_dir, name));
        QString why;
        if (!QDir().mkpath(layout.Bin_Dir()))
            why = QStringLiteral("the folder %1 cannot be made").arg(layout.Bin_Dir());
        else if (Write_ParGen(layout.ParGen_File(), device.Values, &why))
            Save_Topic_Tables(layout.Topic_File(), device.Topics, &why);
        if (!why.isEmpty()) {
            if (error)
                *error = Msg(Msg_Fleet_Write_Failed).arg(device.Name, why);
            // Projects written before the failing one remain in place.
            return false;
        }
    }
    return true;
}

QStringList Fleet_Plan_Lines(const Fleet_Plan& plan)
{
    QStringList lines;
    for (const Fleet_Device& d : plan.Devices)
        lines << QStringLiteral("%1: %2").arg(d.Name, d.Error.isEmpty() ? Msg(Msg_Fleet_Device_Ok) : d.Error);
    return lines;
}

} // namespace velota
