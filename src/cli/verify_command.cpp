/*
 * Resolves a project by name or path and prepares its publish rows and broker settings. It then
 * listens for the given number of seconds and prints what was seen for each row. The exit status
 * is 0 only when every row was seen.
 */
#include "cli/commands.h"

#include "commission/broker_test.h"
#include "fleet/fleet_messages.h"
#include "fleet/fleet_verify.h"
#include "lang/message_table.h"

#include <QFileInfo>

#include <cstdio>

namespace velota::cli {

int Run_Verify(const QStringList& args)
{
    QString project;
    QString workspace;
    int seconds = Verify_Default_Seconds;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // ok is cleared by an unparsable --for value or by an argument that fits none of the
        // forms. Either of these, or a duration outside 1 to 86400 seconds, empties project so
        // that the usage is printed.
        bool ok = true;
        if (args[i] == QLatin1String("--for") && i + 1 < args.size())
            seconds = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--workspace") && i + 1 < args.size())
            workspace = args[++i];
        else if (project.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            project = args[i];
        else
            ok = false;
        if (!ok || seconds < 1 || seconds > 86400) {
            project.clear();
            break;
        }
    }
    if (project.isEmpty()) {
        std::fprintf(stderr, "usage: velota-cli verify PROJECT [--for SECONDS] [--workspace DIR]\n");
        return 2;
    }
    const QString folder = Project_Folder(Projects_Folder(workspace), project);
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "%s is not a project folder.\n", qPrintable(folder));
        return 2;
    }
    Verify_Setup setup = Prepare_Verify(folder);
    if (!setup.Error.isEmpty()) {
        std::fprintf(stderr, "%s\n", setup.Error.toUtf8().constData());
        return 2;
    }
    if (setup.Rows.isEmpty()) {
        std::printf("%s\n", Msg(Msg_Verify_No_Rows).toUtf8().constData());
        return 1;
    }
    std::printf("%s\n",
        Msg(Msg_Verify_Watching)
            .arg(setup.Rows.size())
            .arg(seconds)
            .arg(QStringLiteral("%1:%2").arg(QString::fromUtf8(setup.Settings.Host)).arg(setup.Settings.Port))
            .toUtf8()
            .constData());
    // Flushed so the watching line appears before listening blocks for the whole duration.
    std::fflush(stdout);
    const std::atomic<bool> never {false};
    const Broker_Answer answer = Run_Verify(setup, seconds, never);
    // A failed connection prints the broker's answer instead of the row table and exits 1.
    if (answer.Outcome != Broker_Outcome::Connected) {
        std::printf("%s\n%s\n", answer.Sentence.toUtf8().constData(), Network_Note().toUtf8().constData());
        return 1;
    }
    for (const QString& line : Verify_Lines(setup.Rows))
        std::printf("%s\n", line.toUtf8().constData());
    return All_Seen(setup.Rows) ? 0 : 1;
}

} // namespace velota::cli
