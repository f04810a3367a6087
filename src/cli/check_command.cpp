#include "cli/commands.h"

#include "common/paths.h"
#include "lang/message_table.h"
#include "params/pargen.h"
#include "params/pargen_check.h"
#include "topics/topic_check.h"
#include "topics/topic_grid.h"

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
    // Then the topic editor's checks, on the file as that editor loads it.
    // A file the editor could only open in part is no verdict on the topics.
    Topic_Tables tables;
    if (Read_Topic_File(Join_Path(project, QStringLiteral("MQTT_Set_Topic.xml")), tables, error) == Topic_Load::Failed) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const Topic_Check topics = Controllo_dati(tables);
    if (!topics.Ok()) {
        std::printf("%s\n", qPrintable(Topic_Check_Text(topics)));
        return 1;
    }
    return 0;
}

} // namespace velota::cli
