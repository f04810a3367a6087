#pragma once
// The updates a project has sent: for each update whose updater reported
// success, the bank pair handed to it and when, to which device and with
// which options. Kept in the project's history folder, newest last, at most
// History_Limit of them.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velota {

inline constexpr int History_Limit = 10;

struct Sent_Update {
    QString Folder;        // the entry's folder; set by the reader
    QDateTime Time;        // UTC
    QString Device_Address;
    int Option = 0;        // the update option's index in the dialog
    bool Read_Back = false;

    QString Bank1_File() const;
    QString Bank2_File() const;
};

// Writes a new entry (both banks, then the record, each through the safe
// save) and then drops the oldest entries past History_Limit. False with the
// reason when the entry cannot be written; an entry without its record is
// never read as one.
bool Keep_Sent_Update(const QString& project_path, const QByteArray& bank1, const QByteArray& bank2,
    const Sent_Update& update, QString* error);

// The project's entries, oldest first. An entry counts only when its folder
// name is one the tool writes, it is a real folder and its record reads
// whole; its banks are read by whoever uses them, as any bank file.
QList<Sent_Update> Sent_Updates(const QString& project_path);

// The newest entry sent to this device address, if any.
std::optional<Sent_Update> Last_Update_To(const QString& project_path, const QString& device_address);

} // namespace velota
