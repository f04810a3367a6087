#include "cli/commands.h"

#include "app/run_state.h"
#include "common/paths.h"
#include "image/bank_files.h"
#include "image/compile_image.h"

#include <QDir>

namespace velota::cli {

int Run_Compile(const QStringList& args)
{
    QString project;
    QString out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size() && out.isEmpty()) {
            out = args[++i];
        } else if (project.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            project = args[i];
        } else {
            std::fprintf(stderr, "usage: velota-cli compile PROJECT_DIR [--out DIR]\n");
            return 2;
        }
    }
    if (project.isEmpty()) {
        std::fprintf(stderr, "usage: velota-cli compile PROJECT_DIR [--out DIR]\n");
        return 2;
    }
    if (!QDir(project).exists()) {
        std::fprintf(stderr, "velota-cli compile: %s is not a folder\n", qPrintable(project));
        return 1;
    }
    if (out.isEmpty())
        out = Join_Path(project, QStringLiteral("bin"));

    const Project_Files files{Join_Path(project, QStringLiteral("ParGen.xml")),
        Join_Path(project, QStringLiteral("MQTT_Set_Topic.xml"))};
    const Compile_Result result = Compile_Image(files);
    if (!result.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.Error));
        return 1;
    }
    QString error;
    if (!Write_Bank_Files(Join_Path(out, QStringLiteral("bank1.bin")), Join_Path(out, QStringLiteral("bank2.bin")),
            result.Images, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

} // namespace velota::cli
