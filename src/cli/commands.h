#pragma once
// Commands of velota-cli. Each takes the arguments after its name and
// returns the process exit code.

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
int Run_Diff(const QStringList& args);
int Run_Report(const QStringList& args);

} // namespace velota::cli
