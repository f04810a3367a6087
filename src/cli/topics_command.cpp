/*
 * Carries the project's publish and subscribe topic tables to and from two CSV files. Both
 * directions start from Read_Grids, which loads the topic file into the two editor grids. Export
 * writes each grid as CSV. Import plans each CSV that is present against its grid and refuses the
 * whole import if any plan, dropped row or table check fails; only after all of these pass does it
 * save both tables back to the single topic file.
 */
#include "cli/commands.h"

#include "common/paths.h"
#include "project/project_layout.h"
#include "common/safe_save.h"
#include "common/shown_text.h"
#include "topics/topic_check.h"
#include "topics/topic_csv.h"
#include "topics/topic_rows.h"

#include "lang/message_table.h"
#include "project/project_layout.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace velota::cli {
namespace {

// Index 0 is publish and index 1 is subscribe, matching the order of the grid and extent arrays
// below.
const Topic_Grid_Kind Kinds[] = {Topic_Grid_Kind::Publish, Topic_Grid_Kind::Subscribe};

// The project's tables as the topic editor opens them. A file the editor
// could open only in part is refused: exporting or importing over it would
// lose the rows it could not read.
bool Read_Grids(const QString& project, Text_Grid& publish, Text_Grid& subscribe, Topic_Tables* read = nullptr)
{
    if (!QFileInfo(project).isDir()) {
        std::fprintf(stderr, "%s is not a project folder.\n", qPrintable(project));
        return false;
    }
    Topic_Tables tables;
    QString error;
    if (Read_Topic_File(Project_Layout(project).Topic_File(), tables, error) == Topic_Load::Failed) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    // Both grids are reset before Put_Tables fills them, so nothing from the caller's grids
    // survives.
    publish = Empty_Topic_Grid(Topic_Grid_Kind::Publish);
    subscribe = Empty_Topic_Grid(Topic_Grid_Kind::Subscribe);
    Put_Tables(tables, publish, subscribe);
    if (read)
        *read = std::move(tables);
    return true;
}

int Export(const QString& project, const QString& dir)
{
    Text_Grid grids[2];
    if (!Read_Grids(project, grids[0], grids[1]))
        return 2;
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "%s cannot be created.\n", qPrintable(dir));
        return 2;
    }
    // Stops at the first save that fails; a table saved before it stays written.
    for (int i = 0; i < 2; ++i) {
        const QString path = Join_Path(dir, Topic_Csv_File_Name(Kinds[i]));
        QString error;
        if (!Save_File_Atomically(path, Topic_Csv(Kinds[i], grids[i]), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}

void Print_Plan(const QString& file, const Import_Plan& plan)
{
    std::printf("%s: %s\n", qPrintable(file), qPrintable(Import_Summary(plan)));
    for (const Import_Row& r : plan.Changes) {
        // Unchanged rows are left out, so the preview lists only what the import would alter.
        if (r.Change != Import_Change::Unchanged)
            std::printf("  row %d %s: %s\n", r.Row, qPrintable(Shown_Excerpt(r.Topic)), qPrintable(Import_Change_Text(r)));
    }
}

int Import(const QString& project, const QString& dir)
{
    Text_Grid grids[2];
    Topic_Tables read;
    if (!Read_Grids(project, grids[0], grids[1], &read))
        return 2;
    const Topic_File_Extent* extents[2] = {&read.Publish_Extent, &read.Subscribe_Extent};
    bool imported[2] = {false, false};
    bool any = false;
    bool refused = false;
    for (int i = 0; i < 2; ++i) {
        const QString file = Topic_Csv_File_Name(Kinds[i]);
        const QString path = Join_Path(dir, file);
        // QFileInfo::exists follows links, so a dangling link would read as absent. The isSymLink
        // test makes it count as present, so it goes to the planner instead of being skipped.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            std::printf("%s: not in %s, the table stays as it is.\n", qPrintable(file), qPrintable(dir));
            continue;
        }
        any = true;
        imported[i] = true;
        const Import_Plan plan = Plan_Topic_Import_File(Kinds[i], path, grids[i]);
        Print_Plan(file, plan);
        // Both files are planned and printed before a refusal takes effect, so every problem shows
        // in one run.
        if (plan.Applicable())
            grids[i] = Apply_Import(plan);
        else
            refused = true;
    }
    if (!any) {
        std::fprintf(stderr, "Neither %s nor %s is in %s.\n", qPrintable(Topic_Csv_File_Name(Kinds[0])),
            qPrintable(Topic_Csv_File_Name(Kinds[1])), qPrintable(dir));
        return 2;
    }
    if (refused) {
        std::printf("Nothing was written.\n");
        return 1;
    }
    // The save keeps 50 rows up to the first without a topic. Rows past the
    // grid, and rows of a table not imported that follow an empty topic,
    // would go without being named in any preview: the import is refused.
    for (int i = 0; i < 2; ++i) {
        // For example, a table whose file held 53 rows against a grid of 50 would lose 3. An
        // imported table's rows after an empty topic are not counted here, since its own preview
        // already named them.
        const int dropped = std::max(0, extents[i]->Rows_In_File - Topic_Table_Rows)
            + (imported[i] ? 0 : Rows_After_Empty_Topic(grids[i]));
        if (dropped > 0) {
            std::printf("%s\n", qPrintable(Msg(Msg_Import_Would_Drop).arg(Topic_File_Name, QLatin1String(Topic_Table_Element(Kinds[i]))).arg(dropped)));
            return 1;
        }
    }
    // As OK does: both tables are checked, the one not imported too.
    const Topic_Tables tables = Take_Tables(grids[0], grids[1]);
    const Topic_Check check = Controllo_dati(tables);
    if (!check.Ok()) {
        std::printf("%s\nNothing was written.\n", qPrintable(Topic_Check_Text(check)));
        return 1;
    }
    // Both tables are saved together into the one topic file, even when only one CSV was imported.
    const QString topic_file = Project_Layout(project).Topic_File();
    QString error;
    if (!Save_Topic_Tables(topic_file, tables, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    std::printf("%s\n", qPrintable(topic_file));
    return 0;
}

} // namespace

int Run_Topics(const QStringList& args)
{
    // Exactly three arguments are accepted: the verb, the project folder and the CSV folder.
    // Anything else prints the usage and exits 2.
    if (args.size() != 3 || (args[0] != QLatin1String("export") && args[0] != QLatin1String("import"))) {
        std::fprintf(stderr, "usage: velota-cli topics export|import PROJECT_DIR DIR\n");
        return 2;
    }
    return args[0] == QLatin1String("export") ? Export(args[1], args[2]) : Import(args[1], args[2]);
}

} // namespace velota::cli
