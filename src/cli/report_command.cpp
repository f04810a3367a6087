#include "cli/commands.h"

#include "app/handover_report.h"

#include <QFileInfo>

#include <cstdio>

namespace velota::cli {

int Run_Report(const QStringList& args)
{
    QString project;
    QString out;
    bool usage = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size() && out.isEmpty()) {
            out = args[++i];
        } else if (project.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            project = args[i];
        } else {
            usage = false;
            break;
        }
    }
    if (!usage || project.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: velota-cli report PROJECT_DIR --out FILE.pdf|FILE.html\n");
        return 2;
    }
    QString error;
    if (!Write_Report(project, out, &error)) {
        std::fprintf(stderr, "velota-cli report: %s\n", error.toUtf8().constData());
        return QFileInfo(project).isDir() ? 1 : 2;
    }
    std::printf("Wrote %s\n", qPrintable(out));
    return 0;
}

} // namespace velota::cli
