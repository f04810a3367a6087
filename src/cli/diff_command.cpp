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
    Image_Content sides[2];
    for (int i = 0; i < 2; ++i) {
        Bank_Images images;
        QString error;
        if (!Images_Of_Folder(args[i], images, &error) || !Read_Image_Content(images, sides[i], &error)) {
            std::fprintf(stderr, "velota-cli diff: %s: %s\n", qPrintable(args[i]), error.toUtf8().constData());
            return 2;
        }
    }
    const QList<Image_Change> changes = Compare_Images(sides[0], sides[1]);
    for (const Image_Change& change : changes)
        std::printf("%s\n", Change_Line(change).toUtf8().constData());
    std::fflush(stdout);
    return changes.isEmpty() ? 0 : 1;
}

} // namespace velota::cli
