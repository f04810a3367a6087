#include "state/run_state.h"

#include "common/paths.h"

namespace velota {

void Set_Workspace(Session& state, const QString& exe_dir, const QString& workspace_dir)
{
    state.Exe_Dir = exe_dir;
    state.Workspace_Dir = workspace_dir.isEmpty() ? exe_dir : workspace_dir;
    state.Master_Dir = Join_Path(state.Workspace_Dir, QStringLiteral("MASTER"));
    state.Projects_Dir = Join_Path(state.Workspace_Dir, QStringLiteral("PROJECTS"));
    state.Language_Dir = Join_Path(state.Workspace_Dir, QStringLiteral("LANGUAGE"));
}

void Set_Files(Session& state)
{
    state.Files.ParGen_File = Join_Path(state.Project_Path, QStringLiteral("ParGen.xml"));
    state.Files.Topic_File = Join_Path(state.Project_Path, QStringLiteral("MQTT_Set_Topic.xml"));
}

QString Session::Bank1_File() const
{
    return Join_Path(Join_Path(Project_Path, QStringLiteral("bin")), QStringLiteral("bank1.bin"));
}

QString Session::Bank2_File() const
{
    return Join_Path(Join_Path(Project_Path, QStringLiteral("bin")), QStringLiteral("bank2.bin"));
}

QString Session::Settings_File() const
{
    return Join_Path(Workspace_Dir.isEmpty() ? Exe_Dir : Workspace_Dir, QStringLiteral("Velota.xml"));
}

} // namespace velota
