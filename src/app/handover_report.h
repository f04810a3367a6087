#pragma once
// The handover report of a project: how a gateway was set, for its owner.
// Gathered from the project model and the compile, written as HTML or as a
// PDF made by Qt's own text layout. Secrets appear only as set or not set.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace velota {

struct Report_Line {
    QString Caption;
    QString Value;
};

struct Report_Section {
    QString Caption;
    QList<Report_Line> Lines;
};

struct Report_Table {
    QString Caption;
    QStringList Headers;
    QList<QStringList> Rows;
};

struct Report_Content {
    QList<Report_Line> Heading; // project, date, version, last device address
    QList<Report_Section> Panels;
    QList<Report_Table> Tables;
    Report_Section Certificates;
    Report_Section Banks;
};

// Reads the project's files and its kept updates and compiles it in memory;
// false with the reason when a project file cannot be read.
bool Collect_Report(const QString& project_path, const QDateTime& now, Report_Content& content, QString* error);

// The report as one HTML document (UTF-8 when written).
QString Report_Html(const Report_Content& content);

// Writes the report to out_path through the safe save, as PDF when the name
// ends in .pdf and as HTML when it ends in .html or .htm. The PDF needs a
// QGuiApplication.
bool Write_Report(const QString& project_path, const QString& out_path, QString* error);

// The HTML laid out on A4 pages as a PDF document, in memory.
QByteArray Report_Pdf(const QString& html, const QString& title);

} // namespace velota
