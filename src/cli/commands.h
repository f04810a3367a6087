#pragma once
// Commands of velota-cli. Each takes the arguments after its name and
// returns the process exit code.

#include <QString>
#include <QStringList>
#include <cstdio>

namespace velota::cli {

struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(const QStringList& args);
};

int Run_Messages(const QStringList& args);
int Run_Compile(const QStringList& args);
int Run_Dump(const QStringList& args);
int Run_Check(const QStringList& args);
int Run_Test_Connection(const QStringList& args);
int Run_Topics(const QStringList& args);
int Run_Fleet(const QStringList& args);
int Run_Verify(const QStringList& args);

// How long verify listens unless told.
inline constexpr int Verify_Default_Seconds = 30;

// The workspace's projects folder: workspace's, or the one the window
// program uses when empty.
QString Projects_Folder(const QString& workspace);

// A project given on the command line: a path, or the name of one of the
// workspace's projects.
QString Project_Folder(const QString& projects_dir, const QString& project);
int Run_Diff(const QStringList& args);
int Run_Report(const QStringList& args);

} // namespace velota::cli
