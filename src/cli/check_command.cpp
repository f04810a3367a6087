#include "cli/commands.h"

#include "state/run_state.h"
#include "commission/bank2_budget.h"
#include "commission/tls_check.h"
#include "params/pargen_commission.h"
#include "common/paths.h"
#include "lang/message_table.h"
#include "params/pargen.h"
#include "params/pargen_check.h"
#include "topics/topic_check.h"
#include "topics/topic_grid.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdio>

namespace velota::cli {
namespace {

// Advice after the verdict: what the TLS texts hold and how full bank 2 is.
// It never changes the exit code.
void Print_Warnings(const QString& project, const ParGen& values)
{
    QStringList lines = Tls_Warnings(values, QDateTime::currentDateTimeUtc());
    const Project_Files files {Join_Path(project, QStringLiteral("ParGen.xml")),
        Join_Path(project, QStringLiteral("MQTT_Set_Topic.xml"))};
    Project_Sources sources;
    Bank2_Budget budget;
    QString error;
    if (Read_Project_Sources(files, sources, &error) && Measure_Bank2(std::move(sources), budget, &error))
        lines << Budget_Lines(budget);
    else
        lines << QStringLiteral("bank 2 could not be measured: %1").arg(error);
    for (const QString& line : lines)
        std::printf("warning: %s\n", line.toUtf8().constData());
}

} // namespace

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
        Print_Warnings(project, values);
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
    if (!topics.Ok())
        std::printf("%s\n", qPrintable(Topic_Check_Text(topics)));
    Print_Warnings(project, values);
    return topics.Ok() ? 0 : 1;
}

} // namespace velota::cli
