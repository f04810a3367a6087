/*
 * Derives the session's folder paths from the executable and workspace folders, and the project's
 * file paths from Project_Path. Set_Files has to be called again whenever Project_Path changes,
 * because Files is only a stored copy.
 */
#include "state/run_state.h"

#include "common/paths.h"
#include "project/project_layout.h"

namespace velota {

void Set_Workspace(Session& state, const QString& exe_dir, const QString& workspace_dir)
{
    state.Exe_Dir = exe_dir;
    // An empty workspace argument makes the executable's folder the workspace.
    state.Workspace_Dir = workspace_dir.isEmpty() ? exe_dir : workspace_dir;
    state.Master_Dir = Join_Path(state.Workspace_Dir, QStringLiteral("MASTER"));
    state.Projects_Dir = Join_Path(state.Workspace_Dir, QStringLiteral("PROJECTS"));
    state.Language_Dir = Join_Path(state.Workspace_Dir, QStringLiteral("LANGUAGE"));
    // Equality here is a plain string comparison, so the same folder spelt differently counts as a
    // separate workspace. An empty Updater_Dir makes Updater_Folder fall back to Exe_Dir.
    state.Updater_Dir = state.Workspace_Dir == exe_dir ? QString() : Join_Path(state.Workspace_Dir, Updater_Folder_Name);
}

void Set_Files(Session& state)
{
    const Project_Layout layout(state.Project_Path);
    state.Files.ParGen_File = layout.ParGen_File();
    state.Files.Topic_File = layout.Topic_File();
}

// Worked out from Project_Path on each call, so it never lags behind the open project.
QString Session::Bank1_File() const
{
    return Project_Layout(Project_Path).Bank1_File();
}

QString Session::Bank2_File() const
{
    return Project_Layout(Project_Path).Bank2_File();
}

QString Session::Settings_File() const
{
    // Before Set_Workspace has run, Workspace_Dir is empty, and the settings file is looked for
    // beside the executable.
    return Join_Path(Workspace_Dir.isEmpty() ? Exe_Dir : Workspace_Dir, Settings_File_Name);
}

} // namespace velota
