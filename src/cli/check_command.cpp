#include "cli/commands.h"

#include "common/paths.h"
#include "lang/message_table.h"
#include "params/pargen.h"
#include "params/pargen_check.h"

#include <QFileInfo>

#include <cstdio>

namespace velota::cli {

int Run_Check(const QStringList& args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: velota-cli check PROJECT_DIR\n");
        return 2;
    }
    const QString project = args.first();
    if (!QFileInfo(project).isDir()) {
        std::fprintf(stderr, "%s is not a project folder.\n", qPrintable(project));
        return 2;
    }
    // Read as the parameter editor reads it: a missing file gives the
    // defaults, which the editor would show and check the same way.
    QString error;
    const ParGen values = Read_ParGen(Join_Path(project, QStringLiteral("ParGen.xml")), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const int failed = Controllo_Dati(values);
    if (failed != 0) {
        std::printf("%s\n", qPrintable(Msg(failed)));
        return 1;
    }
    return 0;
}

} // namespace velota::cli
