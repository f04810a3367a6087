#pragma once
// What the stand-in updater checks in a job before it reports on it.

#include <QString>
#include <QStringList>
#include <QVector>

namespace velota {

struct Operation_Check {
    QString kind;   // "Firmware", "Bank 1", "Bank 2" or "Unknown"
    QString file;
    QString target; // device address and boot port
    QStringList problems;
    bool Valid() const { return problems.isEmpty(); }
};

struct Job_Check {
    QString job_path;
    QString device_address;
    QStringList job_problems; // about the job as a whole
    QVector<Operation_Check> operations;
    bool All_Valid() const;
};

Job_Check Check_Update_Job(const QString& job_path);

// The report shown in the window and written to the log, one line each.
QStringList Job_Report(const Job_Check& check);

} // namespace velota
