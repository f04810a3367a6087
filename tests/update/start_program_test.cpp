/*
 * Checks Start_Program against small shell scripts written into a temporary folder. It checks that
 * a program runs with no arguments and is waited for, and that exit codes and a self-kill are
 * reported. It checks that paths that cannot run return at once. It also checks that waiting stops
 * at a time limit while the program keeps running until it is reaped. Script writes each script
 * behind a /bin/sh line, and Process_State reads /proc to see whether a pid still exists or
 * lingers as a zombie.
 */
#include "update/start_program.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace velota;

namespace {

QString Script(const QTemporaryDir& dir, const char* name, const QByteArray& body, bool executable = true)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    // Without the execute bit the file exists but cannot be run, which the unstartable-path test
    // relies on.
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

// 'Z' for a zombie, 0 once the process is gone.
char Process_State(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command name inside the parentheses may itself hold ')', so the last one marks its end;
    // the state letter follows one space later, hence close + 2.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line[close + 2] : 0;
}

} // namespace

TEST(Start_Program, Runs_The_Program_Without_Arguments_And_Waits_For_It)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.txt");
    // The script sleeps before writing, so the file exists only if Start_Program waited; $# writes
    // the argument count, and "0" shows none were passed.
    const QString program = Script(dir, "Ethernet_Update", "sleep 0.2; echo \"$#\" > '" + out.toUtf8() + "'");
    const Start_Result result = Start_Program(program, QString(), false);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.ended);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "returned before the program ended";
    EXPECT_EQ(file.readAll(), "0\n");
}

TEST(Start_Program, Tells_How_The_Program_Ended)
{
    // Only an exit with 0 is the updater's report of success.
    QTemporaryDir dir;
    const struct {
        const char* body;
        int code;
        bool succeeded;
    } cases[] = {{"exit 0", 0, true}, {"exit 3", 3, false}, {"kill -9 $$", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const Start_Result result = Start_Program(Script(dir, "Ethernet_Update", c.body), QString(), false);
        EXPECT_TRUE(result.ended);
        EXPECT_EQ(result.exit_status, c.code);
        EXPECT_EQ(result.Succeeded(), c.succeeded);
    }
}

TEST(Start_Program, Missing_Or_Unstartable_Program_Returns_At_Once)
{
    QTemporaryDir dir;
    const QString not_executable = Script(dir, "plain", "sleep 5", false);
    // A missing file, a script without the execute bit and a directory; each must fail to start
    // within a second.
    for (const QString& path : {dir.filePath("absent"), not_executable, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        QElapsedTimer timer;
        timer.start();
        const Start_Result result = Start_Program(path, QString(), false);
        EXPECT_FALSE(result.started);
        EXPECT_LT(timer.elapsed(), 1000);
    }
}

TEST(Start_Program, Program_Running_At_The_Limit_Goes_On_And_Is_Reaped_When_It_Ends)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("finished");
    const QString program = Script(dir, "slow", "sleep 0.6; touch '" + marker.toUtf8() + "'");
    QElapsedTimer timer;
    timer.start();
    // The fourth argument limits the wait to 150 ms, well before the 0.6 s script ends, so
    // returning under 550 ms shows the end was not awaited.
    const Start_Result result = Start_Program(program, QString(), false, 150);
    const qint64 waited = timer.elapsed();
    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.ended);
    EXPECT_GE(waited, 150);
    EXPECT_LT(waited, 550);
    EXPECT_NE(Process_State(result.pid), 0) << "the program must keep running";
    EXPECT_FALSE(QFile::exists(marker));

    char state = 'R';
    // Polls at most 300 times 10 ms, three seconds. A zombie keeps the state at 'Z', so reaching 0
    // shows the ended program was reaped, and the marker shows it was not killed at the limit.
    for (int i = 0; i < 300 && state != 0; ++i) {
        QThread::msleep(10);
        state = Process_State(result.pid);
    }
    EXPECT_TRUE(QFile::exists(marker)) << "the program was cut short";
    EXPECT_EQ(state, 0) << "the ended program stays behind as state " << state;
}
