#include "cli/commands.h"

#include "state/run_state.h"
#include "commission/bank2_budget.h"
#include "commission/tls_check.h"
#include "params/pargen_commission.h"
#include "common/paths.h"
#include "common/read_file.h"
#include "common/xml_file.h"
#include "image/pargen_changes.h"
#include "lang/message_table.h"
#include "params/pargen_check.h"
#include "project/pargen_file.h"
#include "project/project_layout.h"
#include "project/topic_verdict.h"
#include "topics/topic_check.h"
#include "topics/topic_grid.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdio>

namespace velota::cli {
namespace {

// What ParGen.xml holds that the editor's next save or the compile would
// change; nothing for a missing or unreadable file, which is judged apart.
QStringList ParGen_Lines(const QString& path)
{
    const File_Read read = Read_Regular_File(path, Max_Project_File_Size);
    if (!read.Ok())
        return {};
    pugi::xml_document doc;
    if (Load_Xml_Bytes(read.Bytes, path, doc, Blank_Texts::Keep).status != Xml_Status::Loaded)
        return {};
    return ParGen_Changes(doc, path);
}

// Advice after the verdict: what ParGen.xml holds that a save or the compile
// changes, what the TLS texts hold and how full bank 2 is. Gives false when
// bank 2 does not fit, which the compile refuses.
bool Print_Warnings(const Project_Layout& layout, const ParGen& values)
{
    QStringList lines = ParGen_Lines(layout.ParGen_File());
    lines << Tls_Warnings(values, QDateTime::currentDateTimeUtc());
    const Project_Files files {layout.ParGen_File(), layout.Topic_File()};
    Project_Sources sources;
    Bank2_Budget budget;
    QString error;
    bool fits = true;
    if (Read_Project_Sources(files, sources, &error) && Measure_Bank2(std::move(sources), budget, &error)) {
        lines << Budget_Lines(budget);
        fits = !budget.Too_Large();
    } else {
        lines << QStringLiteral("bank 2 could not be measured: %1").arg(error);
    }
    for (const QString& line : lines)
        std::printf("warning: %s\n", line.toUtf8().constData());
    return fits;
}

// The compile's verdict on the project as it stands on disk.
bool Compile_Passes(const Project_Layout& layout)
{
    const Project_Files files {layout.ParGen_File(), layout.Topic_File()};
    const Compile_Result result = Compile_Image(files);
    if (result.Ok())
        return true;
    std::printf("%s\n", qPrintable(result.Error));
    return false;
}

// The topic file: the editor's rules (exit 1) and what its next save or the
// compile would drop or change (warnings).
int Check_Topics(const Project_Layout& layout)
{
    const QString path = layout.Topic_File();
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
    return failure.Ok() ? 0 : 1;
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
    const Project_Layout layout(project);
    // Read as the parameter editor reads it: a missing file gives the
    // defaults, which the editor would show and check the same way.
    QString error;
    const ParGen values = Read_ParGen(layout.ParGen_File(), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const int failed = Controllo_Dati(values);
    if (failed != 0) {
        std::printf("%s\n", qPrintable(Msg(failed)));
        Print_Warnings(layout, values);
        return 1;
    }
    // Then the topic editor's checks, on the file as that editor loads it.
    // A file the editor could only open in part is no verdict on the topics.
    const int topics = Check_Topics(layout);
    if (topics == 2)
        return 2;
    // Whatever the editors let pass, a project the compile refuses is no
    // project the device can get.
    const bool compiles = topics != 0 || Compile_Passes(layout);
    const bool fits = Print_Warnings(layout, values);
    return topics == 0 && compiles && fits ? 0 : 1;
}

} // namespace velota::cli
