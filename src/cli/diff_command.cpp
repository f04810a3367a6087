/*
 * Compares the compiled images of two folders, given as the only two arguments, and prints one
 * line per change. It exits 0 when there is none, 1 when some differ, and 2 on bad usage or when a
 * folder cannot be read.
 */
#include "cli/commands.h"

#include "image/bank_diff.h"

#include <cstdio>

namespace velota::cli {

int Run_Diff(const QStringList& args)
{
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")) || args[1].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: velota-cli diff A B\n");
        return 2;
    }
    const QString folders[2] = {args[0], args[1]};
    QList<Image_Change> changes;
    int failed = 0;
    QString error;
    if (!Diff_Folders(folders, changes, failed, &error)) {
        std::fprintf(stderr, "velota-cli diff: %s: %s\n", qPrintable(args[failed]), error.toUtf8().constData());
        return 2;
    }
    for (const Image_Change& change : changes)
        std::printf("%s\n", Change_Line(change).toUtf8().constData());
    std::fflush(stdout);
    return changes.isEmpty() ? 0 : 1;
}

} // namespace velota::cli
