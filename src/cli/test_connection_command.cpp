/*
 * Reads the project's ParGen file and derives from it the broker settings the compile would use.
 * It then connects once and prints the outcome with a network note; the exit status is 0 only when
 * connected.
 */
#include "cli/commands.h"

#include "commission/broker_test.h"
#include "common/paths.h"
#include "project/project_layout.h"
#include "common/read_file.h"
#include "common/xml_file.h"

#include <QFileInfo>

namespace velota::cli {

int Run_Test_Connection(const QStringList& args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: velota-cli test-connection PROJECT_DIR\n");
        return 2;
    }
    if (!QFileInfo(args.first()).isDir()) {
        std::fprintf(stderr, "%s is not a project folder.\n", qPrintable(args.first()));
        return 2;
    }
    const QString path = Project_Layout(args.first()).ParGen_File();
    File_Read read = Read_Regular_File(path, Max_Project_File_Size);
    if (read.Status == Read_Status::Failed) {
        std::fprintf(stderr, "%s\n", qPrintable(read.Error));
        return 1;
    }
    // A missing file leaves pargen empty and is passed on as such; only a file that exists but
    // cannot be read stops here.
    std::optional<QByteArray> pargen;
    if (read.Ok())
        pargen = std::move(read.Bytes);
    Broker_Settings settings;
    QString error;
    if (!Compiled_Broker_Settings(pargen, path, settings, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // This flag is never raised, so the test runs until the broker answers or fails.
    const std::atomic<bool> never {false};
    const Broker_Answer answer = Test_Broker_Connection(settings, never);
    std::printf("%s\n%s\n", answer.Sentence.toUtf8().constData(), Network_Note().toUtf8().constData());
    return answer.Outcome == Broker_Outcome::Connected ? 0 : 1;
}

} // namespace velota::cli
