/*
 * Implements the fleet command's two verbs. Generate plans one project per device-list row from a
 * template project and writes them only when the whole plan is writable. Compile checks and
 * compiles a list of projects and prints a result table. Both resolve names through the
 * workspace's projects folder, found by Projects_Folder, and Project_Folder turns each name into a
 * folder. Run_Fleet dispatches on the first argument and hands the rest to the verb.
 */
#include "cli/commands.h"

#include "app/workspace.h"
#include "common/paths.h"
#include "fleet/fleet_compile.h"
#include "fleet/fleet_generate.h"
#include "fleet/fleet_messages.h"
#include "lang/message_table.h"
#include "project/project_names.h"
#include "state/run_state.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace velota::cli {

// Builds a throwaway session only so that Set_Workspace can work out the projects folder. An empty
// workspace falls back to the default root derived from the executable's folder and the user data
// folder.
QString Projects_Folder(const QString& workspace)
{
    Session session;
    const QString exe_dir = QCoreApplication::applicationDirPath();
    Set_Workspace(session, exe_dir, workspace.isEmpty() ? Workspace_Root(exe_dir, User_Data_Dir()) : workspace);
    return session.Projects_Dir;
}

QString Project_Folder(const QString& projects_dir, const QString& project)
{
    // A path names its folder; a plain name one of the workspace's projects.
    if (project.contains(QLatin1Char('/')) || !QFileInfo(Join_Path(projects_dir, project)).isDir())
        return project;
    // For example, "plant" gives the joined path when plant is a folder under the projects folder.
    // "other/plant", or a name with no such folder, is returned as typed and is then taken
    // relative to the working folder.
    return Join_Path(projects_dir, project);
}

namespace {

void Print_Lines(const QStringList& lines)
{
    for (const QString& line : lines)
        std::printf("%s\n", line.toUtf8().constData());
}

const char* const Generate_Usage = "usage: velota-cli fleet generate TEMPLATE_PROJECT DEVICES.csv [--out DIR] [--replace] [--workspace DIR]\n";
const char* const Compile_Usage = "usage: velota-cli fleet compile [PROJECT...] [--jobs N] [--workspace DIR]\n";

int Generate(const QStringList& args)
{
    QStringList positional;
    QString out;
    QString workspace;
    bool replace = false;
    // An unknown option, or --out or --workspace with no value after it, pushes three empty
    // entries. The count can then no longer be two, so the usage is printed.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == QLatin1String("--workspace") && i + 1 < args.size())
            workspace = args[++i];
        else if (args[i] == QLatin1String("--replace"))
            replace = true;
        else if (!args[i].startsWith(QLatin1String("--")))
            positional << args[i];
        else
            positional << QString() << QString() << QString();
    }
    if (positional.size() != 2) {
        std::fputs(Generate_Usage, stderr);
        return 2;
    }
    const QString projects_dir = Projects_Folder(workspace);
    // Without --out, the new projects are written into the workspace's projects folder beside the
    // others.
    if (out.isEmpty())
        out = projects_dir;
    const QString template_dir = Project_Folder(projects_dir, positional[0]);
    const Fleet_Plan plan = Plan_Fleet(template_dir, positional[1], out, replace);
    if (!plan.Error.isEmpty()) {
        std::fprintf(stderr, "%s\n", plan.Error.toUtf8().constData());
        return 2;
    }
    Print_Lines(Fleet_Plan_Lines(plan));
    // The plan is printed before this test, so each refused row is shown even when nothing is
    // written.
    if (!plan.Writable()) {
        Print_Lines({Msg(Msg_Fleet_Nothing_Written).arg(plan.Refused()).arg(plan.Devices.size())});
        return 1;
    }
    QString error;
    if (!Write_Fleet(plan, out, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 2;
    }
    Print_Lines({Msg(Msg_Fleet_Written).arg(plan.Devices.size()).arg(out)});
    return 0;
}

int Compile(const QStringList& args)
{
    QStringList projects;
    QString workspace;
    int jobs = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QLatin1String("--workspace") && i + 1 < args.size()) {
            workspace = args[++i];
        } else if (args[i] == QLatin1String("--jobs") && i + 1 < args.size() && (jobs = args[++i].toInt(&ok)) > 0 && ok) {
        } else if (args[i].startsWith(QLatin1String("--"))) {
            std::fputs(Compile_Usage, stderr);
            return 2;
        } else {
            projects << args[i];
        }
    }
    const QString projects_dir = Projects_Folder(workspace);
    // When no project is named, the workspace's existing configuration supplies the list.
    if (projects.isEmpty()) {
        projects = Load_Existing_Configuration(projects_dir);
        if (projects.isEmpty()) {
            std::fprintf(stderr, "%s\n", Msg(Msg_Fleet_No_Projects).arg(projects_dir).toUtf8().constData());
            return 2;
        }
    }
    QList<Fleet_Project> list;
    for (const QString& project : projects)
        list.append({Project_Folder(projects_dir, project), project});
    // This cancel flag is never raised, so every project runs to its end.
    const std::atomic<bool> never {false};
    QList<QStringList> table {Fleet_Compile_Header()};
    int compiled = 0;
    for (const Fleet_Compile_Row& row : Compile_Fleet(list, never, {}, jobs)) {
        // Ok counts as 1, so compiled ends as the number of projects that passed.
        compiled += row.Ok;
        table << Fleet_Compile_Cells(row);
    }
    Print_Lines(Table_Lines(table));
    Print_Lines({Msg(Msg_Fleet_Compile_Summary).arg(compiled).arg(projects.size())});
    // The exit status is 0 only when every listed project compiled, and 1 otherwise.
    return compiled == projects.size() ? 0 : 1;
}

} // namespace

int Run_Fleet(const QStringList& args)
{
    // value(0) yields an empty string when no verb is given, which falls through to printing both
    // usages with exit 2.
    const QString verb = args.value(0);
    if (verb == QLatin1String("generate"))
        return Generate(args.mid(1));
    if (verb == QLatin1String("compile"))
        return Compile(args.mid(1));
    std::fputs(Generate_Usage, stderr);
    std::fputs(Compile_Usage, stderr);
    return 2;
}

} // namespace velota::cli
