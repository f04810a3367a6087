#pragma once
// Starting the updater and waiting for it without servicing the windows.

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace velota {

constexpr int Updater_Wait_Limit_Ms = 150000;
constexpr int Updater_Poll_Step_Ms = 10;

struct Start_Result {
    bool started = false;
    bool ended = false; // false: still running when the wait limit passed
    pid_t pid = -1;
    int exit_status = -1; // once ended by itself
    int signal = 0;       // once ended by a signal
    bool Succeeded() const { return ended && signal == 0 && exit_status == 0; }
};

// Starts the program at NomeSW with the arguments in Parameter (split like a
// command line; empty gives none) and polls its exit every 10 ms until it
// ends or limit_ms pass. `tipo` asks for a hidden window: the program is then
// given the offscreen platform. A program still running at the limit keeps
// running; it is reaped in the background when it ends, so it never stays
// behind as a zombie. A program that cannot be started returns at once.
Start_Result Start_Program(
    const QString& NomeSW, const QString& Parameter, bool tipo, int limit_ms = Updater_Wait_Limit_Ms);

// The same with the arguments already apart, so a path is passed whole
// whatever quotes or blanks it holds.
Start_Result Start_Program(
    const QString& NomeSW, const QStringList& arguments, bool tipo, int limit_ms = Updater_Wait_Limit_Ms);

} // namespace velota
