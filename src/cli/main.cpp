// velota-cli: the tool's non-window functions for scripts and translators.

#include "cli/commands.h"
#include "state/run_state.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

using velota::cli::Command;

// Each entry holds a command's name, usage line, help summary and handler. main matches the first
// argument against the names in order, and Print_Help lists every entry's usage. The entry with an
// empty name only adds the fleet compile usage to the help; that verb is reached through "fleet",
// whose handler it shares.
const Command Commands[] = {
    {"messages", "messages", "Print the built-in message table as a language file.", velota::cli::Run_Messages},
    {"compile", "compile PROJECT_DIR [--out DIR]", "Compile the project into DIR/bank1.bin and DIR/bank2.bin (default PROJECT_DIR/bin).",
        velota::cli::Run_Compile},
    {"dump", "dump FILE...", "Decode and check bank1.bin or bank2.bin files.", velota::cli::Run_Dump},
    {"check", "check PROJECT_DIR", "Check the project's parameters and topics as the editors' OK does; print the first failure.",
        velota::cli::Run_Check},
    {"test-connection", "test-connection PROJECT_DIR",
        "Connect to the broker with the compiled session values, then disconnect; exit 0 when connected.",
        velota::cli::Run_Test_Connection},
    {"topics", "topics export|import PROJECT_DIR DIR",
        "Write the topic tables to DIR/MQTT_Publish.csv and DIR/MQTT_Subscribe.csv, or read them back; an import "
        "is checked as OK does and writes nothing when a row is refused.",
        velota::cli::Run_Topics},
    {"fleet", "fleet generate TEMPLATE CSV [--out DIR]",
        "Make one project per row of the device list CSV from the template project, each checked as check does; "
        "nothing is written unless every row passes (--replace to replace existing projects).",
        velota::cli::Run_Fleet},
    {"", "fleet compile [PROJECT...]",
        "Check and compile each project (default: every project of the workspace) and print a table.", velota::cli::Run_Fleet},
    {"verify", "verify PROJECT [--for SECONDS]",
        "Listen on the project's broker to its publish topics and list each row seen, its last payload and whether it "
        "fits the row's template; publishes nothing. Exit 0 when every row was seen.",
        velota::cli::Run_Verify},
    {"diff", "diff A B",
        "Show what the images of A and B set differently, A and B each a project folder or a folder holding "
        "bank1.bin and bank2.bin; exit 0 when identical, 1 when they differ, 2 when either cannot be read.",
        velota::cli::Run_Diff},
    {"report", "report DIR --out FILE [--language L]",
        "Write the handover report of the project in DIR to FILE, as PDF when it ends in .pdf and as HTML when it ends in .html, "
        "captioned in the language file L (default the built-in English); passwords and private keys appear only as "
        "set or not set.",
        velota::cli::Run_Report},
};

// The usage is padded to 38 columns so the summaries line up. Help goes to stdout when asked for
// and to stderr after a usage mistake.
void Print_Help(std::FILE* to)
{
    std::fprintf(to, "Usage: velota-cli COMMAND [ARGUMENTS]\n\nCommands:\n");
    for (const Command& c : Commands)
        std::fprintf(to, "  %-38s %s\n", c.usage, c.summary);
    std::fprintf(to, "  %-38s %s\n", "--help", "Show this help.");
    std::fprintf(to, "  %-38s %s\n", "--version", "Show the version.");
}

} // namespace

int main(int argc, char** argv)
{
    // Only the report lays out pages, which takes fonts and so Qt Gui; it
    // needs no display.
    std::unique_ptr<QCoreApplication> app;
    // Only argv is available before an application object exists, so the report command is spotted
    // by a raw comparison of the first argument.
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) {
        // A platform the user has set is kept; offscreen is used only when none is set.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments();
    // The first argument is the program itself.
    args.removeFirst();
    // No command at all is a usage error: the help goes to stderr and the exit status is 2.
    if (args.isEmpty()) {
        Print_Help(stderr);
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        Print_Help(stdout);
        return 0;
    }
    if (name == QLatin1String("--version")) {
        std::printf("velota-cli %s\n", qPrintable(velota::Software_Version));
        return 0;
    }
    // The arguments after the command name go to the handler, and its return value becomes the
    // exit status.
    for (const Command& c : Commands) {
        if (name == QLatin1String(c.name))
            return c.run(args);
    }
    // An unknown command prints the help on stderr and exits 2, like the other usage mistakes.
    std::fprintf(stderr, "velota-cli: unknown command '%s'\n\n", qPrintable(name));
    Print_Help(stderr);
    return 2;
}
