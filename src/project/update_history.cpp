/*
 * Records each sent update as a folder in the project's history folder, holding both banks and an
 * XML record, and reads those folders back as the list of sent updates. Keep_Sent_Update makes a
 * free folder name from the update's UTC time, writes the banks and then the record, removes the
 * folder if any write fails, and finally prunes the oldest entries through Sent_Updates.
 * Sent_Updates lists the folders by name and keeps only those whose record parses completely.
 * Last_Update_To searches that list from its newest end.
 */
#include "project/update_history.h"

#include "common/paths.h"
#include "common/safe_save.h"
#include "common/xml_file.h"
#include "project/project_layout.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>

namespace velota {
namespace {

// Entry folders are named by their time so that their names sort as they
// were sent; a second update within the same millisecond takes a suffix.
const QString Entry_Time_Format = QStringLiteral("yyyyMMdd-HHmmss-zzz");

bool Is_Entry_Name(const QString& name)
{
    // Matches the shape Keep_Sent_Update writes: eight digits, a dash, six digits, a dash, three
    // digits, and optionally a dash with one to three digits for the suffixes -2 to -999.
    static const QRegularExpression pattern(QStringLiteral("^\\d{8}-\\d{6}-\\d{3}(-\\d{1,3})?$"));
    return pattern.match(name).hasMatch();
}

// A record is a handful of short values.
constexpr qint64 Max_Record_Size = 64 * 1024;

QStringList Entry_Names(const QString& history)
{
    QStringList names;
    // Symbolic links are left out twice, by the NoSymLinks filter and by the isSymLink test below.
    // Because the time fields have a fixed width, sorting by name orders entries from different
    // milliseconds by time.
    const QFileInfoList entries = QDir(history).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.isSymLink() && Is_Entry_Name(entry.fileName()))
            names << entry.fileName();
    }
    return names;
}

QByteArray Record_Document(const Sent_Update& update)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Sent_Update");
    // Time is stored in UTC with milliseconds so that Read_Record can parse it with the same ISO
    // format.
    root.append_child("Time").text().set(update.Time.toUTC().toString(Qt::ISODateWithMs).toUtf8().constData());
    root.append_child("Device_Address").text().set(update.Device_Address.toUtf8().constData());
    root.append_child("Option").text().set(update.Option);
    root.append_child("Read_Back").text().set(update.Read_Back ? "1" : "0");
    return Xml_To_Bytes(doc);
}

bool Read_Record(const QString& folder, Sent_Update& update)
{
    pugi::xml_document doc;
    // Max_Record_Size is handed to the loader as its size limit for the record file.
    const Xml_Load_Result loaded = Load_Xml_File(Join_Path(folder, History_Record_File_Name), doc, Max_Record_Size);
    if (loaded.status != Xml_Status::Loaded)
        return false;
    const pugi::xml_node root = Document_Root(doc);
    QString time, address, option, read_back;
    // All four elements must be present; an entry missing any of them does not count at all.
    if (!Child_Text(root, "Time", time) || !Child_Text(root, "Device_Address", address)
        || !Child_Text(root, "Option", option) || !Child_Text(root, "Read_Back", read_back))
        return false;
    bool ok = false;
    // The fields are filled even when the result is false, but Sent_Updates only keeps an update
    // when this returns true.
    update.Folder = folder;
    update.Time = QDateTime::fromString(time, Qt::ISODateWithMs);
    update.Device_Address = address;
    update.Option = option.toInt(&ok);
    // Any text other than "1", including "true", reads as false.
    update.Read_Back = read_back == QLatin1String("1");
    // Both a non-numeric Option and an unparsable Time reject the record.
    return ok && update.Time.isValid();
}

} // namespace

QString Sent_Update::Bank1_File() const { return Bank1_File_In(Folder); }
QString Sent_Update::Bank2_File() const { return Bank2_File_In(Folder); }

bool Keep_Sent_Update(const QString& project_path, const QByteArray& bank1, const QByteArray& bank2,
    const Sent_Update& update, QString* error)
{
    const QString history = Project_Layout(project_path).History_Dir();
    // An empty history path means the layout has no history folder, and it is reported like a
    // folder that cannot be made.
    if (history.isEmpty() || !QDir().mkpath(history)) {
        if (error)
            *error = QStringLiteral("%1: the folder cannot be made").arg(history);
        return false;
    }
    const QString stem = update.Time.toUTC().toString(Entry_Time_Format);
    QString name = stem;
    // A dangling symbolic link does not "exist" but still blocks the name, so isSymLink is tested
    // too. For example, if the stem and stem-2 are both taken, the entry becomes stem-3. Once
    // every name up to -999 is taken, the call fails.
    for (int n = 2; QFileInfo::exists(Join_Path(history, name)) || QFileInfo(Join_Path(history, name)).isSymLink(); ++n) {
        if (n > 999) {
            if (error)
                *error = QStringLiteral("%1: no free entry name").arg(history);
            return false;
        }
        name = stem + QStringLiteral("-%1").arg(n);
    }
    const QString folder = Join_Path(history, name);
    // mkdir rather than mkpath, so a folder made by someone else between the check and this call
    // fails here instead of being reused.
    if (!QDir(history).mkdir(name)) {
        if (error)
            *error = QStringLiteral("%1: the folder cannot be made").arg(folder);
        return false;
    }
    // The record goes last: an entry interrupted before it is not one.
    if (!Save_File_Atomically(Bank1_File_In(folder), bank1, error)
        || !Save_File_Atomically(Bank2_File_In(folder), bank2, error)
        || !Save_Xml_File(Join_Path(folder, History_Record_File_Name), Record_Document(update), error)) {
        // A partial entry is removed so that no folder with banks but no record remains from this
        // call.
        QDir(folder).removeRecursively();
        return false;
    }
    // Only whole entries count and go: a folder the tool did not finish, or
    // did not write, is left for the user to judge.
    QList<Sent_Update> kept = Sent_Updates(project_path);
    // The list is oldest first, so takeFirst drops the oldest whole entries. For example, with 11
    // readable entries and a limit of 10, only the first listed is removed.
    while (kept.size() > History_Limit)
        QDir(kept.takeFirst().Folder).removeRecursively();
    return true;
}

QList<Sent_Update> Sent_Updates(const QString& project_path)
{
    QList<Sent_Update> updates;
    const QString history = Project_Layout(project_path).History_Dir();
    // Without a history folder the project simply has no sent updates.
    if (history.isEmpty())
        return updates;
    for (const QString& name : Entry_Names(history)) {
        Sent_Update update;
        if (Read_Record(Join_Path(history, name), update))
            updates << update;
    }
    return updates;
}

std::optional<Sent_Update> Last_Update_To(const QString& project_path, const QString& device_address)
{
    const QList<Sent_Update> updates = Sent_Updates(project_path);
    // The list runs oldest first, so scanning from the back returns the newest match. Addresses
    // are compared as exact strings.
    for (auto it = updates.crbegin(); it != updates.crend(); ++it) {
        if (it->Device_Address == device_address)
            return *it;
    }
    return std::nullopt;
}

} // namespace velota
