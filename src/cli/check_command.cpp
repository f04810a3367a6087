/*
 * velota-cli check takes exactly one existing folder and runs Check_Project on it. It prints the
 * report's lines and exits with the report's code. Code 2 instead prints only the fatal text, to
 * standard error.
 */
#include "cli/commands.h"

#include "fleet/project_check.h"

#include <QFileInfo>

#include <cstdio>

namespace velota::cli {

int Run_Check(const QStringList& args)
{
    // Usage errors and a missing folder share exit code 2 with a fatal report.
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: velota-cli check PROJECT_DIR\n");
        return 2;
    }
    const QString project = args.first();
    if (!QFileInfo(project).isDir()) {
        std::fprintf(stderr, "%s is not a project folder.\n", qPrintable(project));
        return 2;
    }
    const Check_Report report = Check_Project(project);
    if (report.Code == 2) {
        std::fprintf(stderr, "%s\n", qPrintable(report.Fatal));
        return 2;
    }
    for (const QString& line : report.Lines)
        std::printf("%s\n", line.toUtf8().constData());
    return report.Code;
}

} // namespace velota::cli
