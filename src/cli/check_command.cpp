#include "cli/commands.h"

#include "state/run_state.h"
#include "commission/bank2_budget.h"
#include "commission/tls_check.h"
#include "common/paths.h"
#include "lang/message_table.h"
#include "params/pargen.h"
#include "params/pargen_check.h"
#include "topics/topic_check.h"
#include "topics/topic_grid.h"
#include "image/compile_image.h"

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

// The topic file: the editor's rules (exit 1), what its next save or the
// compile would drop or change (warnings), and whatever else the compile
// refuses (exit 1), so that check passes only what the compile takes.
int Check_Topics(const QString& project)
{
    const QString path = Join_Path(project, QStringLiteral("MQTT_Set_Topic.xml"));
    Topic_Tables tables;
    QString error;
    if (Read_Topic_File(path, tables, error) == Topic_Load::Failed) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const Topic_Check failure = Controllo_dati(tables);
    if (!failure.Ok())
        std::printf("%s\n", qPrintable(Topic_Check_Text(failure)));
    for (const QString& line : Topic_Warnings(tables, QFileInfo(path).fileName()))
        std::printf("warning: %s\n", line.toUtf8().constData());
    if (!failure.Ok())
        return 1;
    const Project_Files files {Join_Path(project, QStringLiteral("ParGen.xml")), path};
    Project_Sources sources;
    TBank1_Record bank1;
    TMQTT mqtt;
    if (!Read_Project_Sources(files, sources, &error) || !Compile_Records(std::move(sources), bank1, mqtt, &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    return 0;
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
    const int topics = Check_Topics(project);
    if (topics == 2)
        return 2;
    Print_Warnings(project, values);
    return topics;
}

} // namespace velota::cli
