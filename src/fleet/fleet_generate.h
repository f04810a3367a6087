#pragma once
// Projects from a template and a device list. The list is a spreadsheet file
// read by the topic tables' CSV rules: a header row, then one row per device.
// Its first column is the project's name; each other column is either a
// ParGen.xml element name (the cell becomes that parameter's value) or a
// placeholder ${NAME} (the cell replaces every ${NAME} in the template's
// parameter texts and topic rows). Every project is checked as check checks
// it before any is written.

#include "project/pargen_file.h"
#include "project/topic_file.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velota {

// A device list is read whole, never more than this.
inline constexpr qint64 Device_List_Max_Size = 16 * 1024 * 1024;

struct Fleet_Device {
    QString Name;
    QString Error; // the first reason the project is refused; empty when it passes
    bool Replaces = false; // a project of this name exists and is replaced
    ParGen Values;
    Topic_Tables Topics;
};

struct Fleet_Plan {
    QString Error; // the list or the template as a whole is refused
    QList<Fleet_Device> Devices;
    int Refused() const;
    bool Writable() const { return Error.isEmpty() && !Devices.isEmpty() && Refused() == 0; }
};

// A text with each ${NAME} that values holds replaced by its value; the
// names found without a value are added to unset.
QString Fill_Placeholders(const QString& text, const QList<QPair<QString, QString>>& values, QStringList& unset);

// Reads the template and the list, makes every device's project in memory
// and checks each in a folder of its own outside projects_dir. An existing
// project of the same name (ignoring letter case) refuses the device unless
// replace is set.
Fleet_Plan Plan_Fleet(const QString& template_dir, const QString& devices_csv, const QString& projects_dir, bool replace);
Fleet_Plan Plan_Fleet_Bytes(const QString& template_dir, const QByteArray& devices, const QString& devices_name,
    const QString& projects_dir, bool replace);

// Writes an applicable plan's projects into projects_dir, one after the
// other, each file through the safe save. Stops at the first failure, which
// error names; the projects before it are written.
bool Write_Fleet(const Fleet_Plan& plan, const QString& projects_dir, QString* error);

// One line per device: its name and its first error, or that it passes.
QStringList Fleet_Plan_Lines(const Fleet_Plan& plan);

} // namespace velota
