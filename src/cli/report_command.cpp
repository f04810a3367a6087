/*
 * Parses the report arguments, applies an optional language file to the message table, and writes
 * the project's handover report to the named file.
 */
#include "cli/commands.h"

#include "app/handover_report.h"
#include "lang/message_table.h"

#include <QFileInfo>

#include <cstdio>

namespace velota::cli {

int Run_Report(const QStringList& args)
{
    QString project;
    QString out;
    QString language;
    // Cleared by a repeated option, a second folder, an unknown option or an option with no value
    // after it. Any of these, or a missing folder or --out, prints the usage.
    bool usage = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size() && out.isEmpty()) {
            out = args[++i];
        } else if (args[i] == QLatin1String("--language") && i + 1 < args.size() && language.isEmpty()) {
            language = args[++i];
        } else if (project.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            project = args[i];
        } else {
            usage = false;
            break;
        }
    }
    if (!usage || project.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: velota-cli report DIR --out FILE.pdf|FILE.html [--language FILE.lng]\n");
        return 2;
    }
    // Captions and headings in the language the user works in, as the window does.
    if (!language.isEmpty() && !Messages().Apply_Language_File(language)) {
        std::fprintf(stderr, "velota-cli report: %s cannot be read as a language file\n", qPrintable(language));
        return 2;
    }
    QString error;
    if (!Write_Report(project, out, &error)) {
        std::fprintf(stderr, "velota-cli report: %s\n", error.toUtf8().constData());
        // A failure on an existing folder exits 1. When the folder does not exist, the failure
        // counts as a usage error and exits 2.
        return QFileInfo(project).isDir() ? 1 : 2;
    }
    std::printf("Wrote %s\n", qPrintable(out));
    return 0;
}

} // namespace velota::cli
