/*
 * Checks where the program keeps its workspace. Folder_Writable probes a folder by writing to it.
 * Workspace_Root picks between the executable's folder and the user data folder using a
 * writability test passed in as a parameter. User_Data_Dir follows XDG_DATA_HOME, and
 * Seed_Language_Files copies only the language files the user lacks. The last test runs Start_Up
 * in a forked child whose executable folder is mounted read-only and reports any fault back
 * through a pipe.
 */
#include "app/settings.h"
#include "app/workspace.h"
#include "lang/message_table.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/files.h"

using namespace velota;
using velota::testing::Read_File;
using velota::testing::Write_File;

TEST(Workspace, StaysBesideAWritableExecutableElseGoesToTheUserDataFolder)
{
    QTemporaryDir dir;
    EXPECT_TRUE(Folder_Writable(dir.path()));
    // The listing includes hidden files, so a probe file left behind under a dotted name would
    // still fail this check.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << "the probe file is removed again";
    EXPECT_FALSE(Folder_Writable(dir.filePath("missing")));

    // Because the writability test is passed in, both branches are checked with fixed answers and
    // without touching /opt.
    EXPECT_EQ(Workspace_Root("/opt/v", "/home/u/.local/share/velota", [](const QString&) { return true; }), "/opt/v");
    EXPECT_EQ(Workspace_Root("/opt/v", "/home/u/.local/share/velota", [](const QString&) { return false; }),
        "/home/u/.local/share/velota");

    // With XDG_DATA_HOME set, the folder is that path plus "/velota"; the variable is unset again
    // so later tests see the usual environment.
    qputenv("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(User_Data_Dir(), "/xdg/data/velota");
    qunsetenv("XDG_DATA_HOME");
}

TEST(Workspace, SeedingCopiesOnlyWhatTheUserLacks)
{
    QTemporaryDir dir;
    const QString from = dir.filePath("installed"), to = dir.filePath("user/LANGUAGE");
    QDir().mkpath(from);
    Write_File(from + "/English.lng", "installed english");
    Write_File(from + "/Italiano.lng", "installed italiano");
    Write_File(from + "/Italiano.bmp", "flag");
    Write_File(from + "/notes.txt", "not a language file");
    QDir().mkpath(from + "/Folder.lng");
    QDir().mkpath(to);
    Write_File(to + "/Italiano.lng", "edited by the user");

    // After seeding, the user's own Italiano.lng must be kept, the missing English.lng and
    // Italiano.bmp copied in, notes.txt left out, and the Folder.lng directory skipped even though
    // its name ends in .lng.
    Seed_Language_Files(from, to);
    EXPECT_EQ(Read_File(to + "/English.lng"), "installed english");
    EXPECT_EQ(Read_File(to + "/Italiano.bmp"), "flag");
    EXPECT_EQ(Read_File(to + "/Italiano.lng"), "edited by the user");
    EXPECT_FALSE(QFileInfo::exists(to + "/notes.txt"));
    EXPECT_FALSE(QFileInfo::exists(to + "/Folder.lng"));
}

// The installed case for real: the executable's folder is a read-only bind
// mount in a private mount namespace (root ignores permission bits, not a
// read-only mount). Runs in a child so the namespace ends with it.
TEST(Workspace, AReadOnlyExecutableFolderPutsTheWorkspaceInTheUserDataFolder)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("prefix"), data = dir.filePath("data");
    QDir().mkpath(exe + "/LANGUAGE");
    Write_File(exe + "/LANGUAGE/Italiano.lng", "5000=installed\n");
    Write_File(exe + "/LANGUAGE/Italiano.bmp", "flag");
    QDir().mkpath(data + "/velota/LANGUAGE");
    Write_File(data + "/velota/LANGUAGE/Italiano.lng", "5000=mine\n");

    // The pipe carries the child's fault text to the parent, since the child's gtest assertions
    // would not reach the parent's report.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        // The child always leaves through _exit, so it never goes back into the copied gtest run
        // and skips the static destructors it shares with the parent.
        auto say = [&](const std::string& text, int code) {
            (void)!write(report[1], text.data(), text.size());
            _exit(code);
        };
        const QByteArray path = QFile::encodeName(exe);
        // A new mount namespace with / made recursively private keeps the bind mount out of the
        // parent's namespace; the folder is bound onto itself and then remounted read-only. Any
        // failure, such as running without the privilege for it, exits with 77.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0
            || mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            say(std::string("no read-only bind mount here: ") + std::strerror(errno), 77);
        if (Folder_Writable(exe))
            say("a read-only mount counted as writable", 1);
        // The user data folder then becomes data/velota, which already holds the user's own
        // Italiano.lng.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        Message_Table table;
        Run_State state;
        Start_Up(state, exe, table);
        std::string faults;
        if (state.Exe_Dir != exe)
            faults += "Exe_Dir moved; ";
        if (state.Projects_Dir != data + "/velota/PROJECTS" || !QFileInfo(state.Projects_Dir).isDir())
            faults += "projects not under the data folder; ";
        if (!QFileInfo(data + "/velota/MASTER").isDir())
            faults += "no MASTER; ";
        if (state.Settings_File() != data + "/velota/Velota.xml")
            faults += "settings file not in the data folder; ";
        if (Read_File(data + "/velota/LANGUAGE/Italiano.lng") != "5000=mine\n")
            faults += "the user's language file was overwritten; ";
        if (Read_File(data + "/velota/LANGUAGE/Italiano.bmp") != "flag")
            faults += "flag not seeded; ";
        QString error;
        if (!Save_Setting(state, &error))
            faults += "settings not saved: " + error.toStdString();
        // An empty fault list gives exit code 0; otherwise the text lists every fault and the code
        // is 1.
        say(faults, faults.empty() ? 0 : 1);
    }
    // The parent closes its write end, so the read loop ends at end-of-file once the child has
    // exited.
    close(report[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 77 means the mount could not be set up, so the test is skipped with the child's
    // reason.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    // Even after a successful save, no settings file may appear in the read-only executable
    // folder.
    EXPECT_FALSE(QFileInfo::exists(exe + "/Velota.xml"));
}
