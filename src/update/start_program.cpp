#include "update/start_program.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace velota {
namespace {

// Ends the wait for a program left running at the limit: a detached thread
// blocks in waitpid for that one child, so its exit status is collected
// whenever it comes, and the tool's thread never waits on it again.
void Reap_Later(pid_t pid)
{
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    }).detach();
}

} // namespace

Start_Result Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo, int limit_ms)
{
    return Start_Program(NomeSW, QProcess::splitCommand(Parameter), tipo, limit_ms);
}

Start_Result Start_Program(const QString& NomeSW, const QStringList& arguments, bool tipo, int limit_ms)
{
    Start_Result result;
    const QByteArray path = NomeSW.toLocal8Bit();
    std::vector<QByteArray> arg_bytes {path};
    for (const QString& arg : arguments)
        arg_bytes.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : arg_bytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<char*> envp;
    QByteArray hidden = QByteArrayLiteral("QT_QPA_PLATFORM=offscreen");
    for (char** e = environ; e && *e; ++e) {
        if (tipo && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) == 0)
            continue;
        envp.push_back(*e);
    }
    if (tipo)
        envp.push_back(hidden.data());
    envp.push_back(nullptr);

    // posix_spawn reports a missing or non-executable program as its own
    // failure, so nothing is awaited then.
    pid_t pid = -1;
    if (::posix_spawn(&pid, path.constData(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return result;
    result.started = true;
    result.pid = pid;

    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            result.ended = true;
            if (done == pid && WIFEXITED(status))
                result.exit_status = WEXITSTATUS(status);
            else if (done == pid && WIFSIGNALED(status))
                result.signal = WTERMSIG(status);
            return result;
        }
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(limit_ms)) {
            Reap_Later(pid);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(Updater_Poll_Step_Ms));
    }
}

} // namespace velota
