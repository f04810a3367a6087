#pragma once
// The job file the updater reads beside the executable.

#include <QByteArray>
#include <QString>

#include "project/project_layout.h"

namespace velota {

struct Session;

enum Update_Option { Firmware_And_Configuration = 0, Firmware_Only = 1, Configuration_Only = 2 };

inline const QString Updater_Name = QStringLiteral("Ethernet_Update");
inline const QString Firmware_File_Name = QStringLiteral("Dev4821.sim");

// The bank files a job names: the open project's, or a pair it kept.
struct Job_Banks {
    QString Bank1_File;
    QString Bank2_File;
};

// The job as bytes: the address text goes in as typed.
QByteArray Update_Job_Document(const Session& state, const QString& address_text, int option, bool read_back);
QByteArray Update_Job_Document(
    const Session& state, const QString& address_text, int option, bool read_back, const Job_Banks& banks);

// Writes Ethernet_Update.xml into the updater's folder; false with the system's reason in
// error when it cannot be written.
bool Compile_XML_Parameter_New_Boot(
    const Session& state, const QString& address_text, int option, bool read_back, QString* error);
bool Compile_XML_Parameter_New_Boot(const Session& state, const QString& address_text, int option, bool read_back,
    const Job_Banks& banks, QString* error);

} // namespace velota
