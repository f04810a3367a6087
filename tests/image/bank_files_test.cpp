/*
 * Tests writing the two bank images to disk as one pair. Each test gets a temporary project folder
 * and sometimes an earlier pair, then calls Write_Bank_Files with either the project folder, which
 * gains a bin subfolder, or the two file paths. The tests check the contents after success. They
 * check that symbolic links planted at any name the writer uses are never written through. They
 * check that a lock file held by one writer makes another wait, or give up with a message. They
 * check that each failure leaves the earlier pair and no hidden temporaries.
 * Between_Bank_Renames_Hook is global, so a test that sets it clears it again.
 */
#include "image/bank_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>


#include "support/files.h"

namespace velota {
namespace {

using velota::testing::Read_File;
using velota::testing::Write_File;

// Members are initialised in declaration order, so dir must stay first: bin and both bank paths
// are built from it.
class Bank_Files : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString bin = dir.filePath(QStringLiteral("bin"));
    QString bank1 = bin + QStringLiteral("/bank1.bin");
    QString bank2 = bin + QStringLiteral("/bank2.bin");
    // The new pair has 2048 and 213 bytes, the bank sizes the compile tests expect. Its fill bytes
    // differ from the old texts, so a partly written file shows up.
    Bank_Images next{QByteArray(2048, 'n'), QByteArray(213, 'm')};

    void Previous_Pair()
    {
        ASSERT_TRUE(QDir().mkpath(bin));
        Write_File(bank1, "old bank 1");
        Write_File(bank2, "old bank 2");
    }
    void Expect_Previous_Pair_Only()
    {
        EXPECT_EQ(Read_File(bank1), QByteArray("old bank 1"));
        EXPECT_EQ(Read_File(bank2), QByteArray("old bank 2"));
        // Temporaries are hidden files: none may be left behind.
        QStringList left = QDir(bin).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // The lock file may stay in bin after a write. Apart from it, only the two bank files may
        // remain, hidden or not.
        left.removeAll(QLatin1String(Bank_Lock_File_Name));
        EXPECT_EQ(left, (QStringList{QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")}));
    }
};

TEST_F(Bank_Files, CreatesTheBinFolderAndWritesBothFiles)
{
    QString error;
    ASSERT_TRUE(Write_Bank_Files(dir.path(), next, &error)) << error.toStdString();
    EXPECT_EQ(Read_File(bank1), next.Bank1);
    EXPECT_EQ(Read_File(bank2), next.Bank2);
    EXPECT_EQ(QDir(bin).entryList(QDir::Files).size(), 2);
}

TEST_F(Bank_Files, ReplacesAnEarlierPair)
{
    Previous_Pair();
    QString error;
    ASSERT_TRUE(Write_Bank_Files(bank1, bank2, next, &error)) << error.toStdString();
    EXPECT_EQ(Read_File(bank1), next.Bank1);
    EXPECT_EQ(Read_File(bank2), next.Bank2);
}

TEST_F(Bank_Files, LinksPlantedAtTheNamesAreReplacedNotWrittenThrough)
{
    Previous_Pair();
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    Write_File(victim, "keep me");
    // Bank 1's name, the name bank2.bin.new and a name shaped like a temporary are all links to
    // victim. The writer must put new files in their place rather than open and write through
    // them.
    ASSERT_TRUE(QFile::remove(bank1));
    ASSERT_TRUE(QFile::link(victim, bank1));
    ASSERT_TRUE(QFile::link(victim, bank2 + QStringLiteral(".new")));
    ASSERT_TRUE(QFile::link(victim, QStringLiteral("%1/.bank1.bin.XXXXXX").arg(bin)));
    QString error;
    ASSERT_TRUE(Write_Bank_Files(bank1, bank2, next, &error)) << error.toStdString();
    EXPECT_EQ(Read_File(victim), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(bank1).isSymLink());
    EXPECT_EQ(Read_File(bank1), next.Bank1);
    EXPECT_EQ(Read_File(bank2), next.Bank2);

    // A link at the lock file's name is refused rather than opened.
    ASSERT_TRUE(QFile::remove(QStringLiteral("%1/%2").arg(bin, QLatin1String(Bank_Lock_File_Name))));
    ASSERT_TRUE(QFile::link(victim, QStringLiteral("%1/%2").arg(bin, QLatin1String(Bank_Lock_File_Name))));
    // The refusal names the lock file and changes neither victim nor the pair written just before.
    EXPECT_FALSE(Write_Bank_Files(bank1, bank2, Bank_Images{QByteArray(2048, 'x'), QByteArray(213, 'y')}, &error));
    EXPECT_TRUE(error.contains(QLatin1String(Bank_Lock_File_Name))) << error.toStdString();
    EXPECT_EQ(Read_File(victim), QByteArray("keep me"));
    EXPECT_EQ(Read_File(bank1), next.Bank1);
}

TEST_F(Bank_Files, ASecondWriterWaitsForTheFirst)
{
    // The first writer pauses between its two renames; the second, started
    // then, must not put its pair in meanwhile.
    static std::atomic<bool> paused;
    // Cleared on each run because the static keeps its value across repeated runs of the test.
    paused = false;
    Between_Bank_Renames_Hook = [] {
        // exchange makes only the first writer to reach the hook sleep. A later writer that
        // reaches it passes straight through.
        if (!paused.exchange(true))
            QThread::msleep(300);
    };
    const Bank_Images other{QByteArray(2048, 'o'), QByteArray(300, 'p')};
    bool first_ok = false, second_ok = false;
    QString first_error, second_error;
    std::thread first([&] { first_ok = Write_Bank_Files(bank1, bank2, next, &first_error); });
    // Polls in 1 ms steps, for about ten seconds at most, until the first writer sits inside the
    // hook.
    for (int waited = 0; !paused && waited < 10000; ++waited)
        QThread::msleep(1);
    // The thread is joined before failing, so its lambda's references stay valid. The hook is
    // cleared so later tests do not run it.
    if (!paused) {
        first.join();
        Between_Bank_Renames_Hook = nullptr;
        FAIL() << "the first writer never reached its second rename: " << first_error.toStdString();
    }
    // Started while the first writer sleeps between its renames, so it meets the held lock.
    std::thread second([&] { second_ok = Write_Bank_Files(bank1, bank2, other, &second_error); });
    first.join();
    second.join();
    Between_Bank_Renames_Hook = nullptr;

    EXPECT_TRUE(first_ok) << first_error.toStdString();
    EXPECT_TRUE(second_ok) << second_error.toStdString();
    // Suppose the second writer had put its pair in during the pause. The first writer's later
    // rename would then leave bank2 holding next's bytes. Both files holding other shows the pairs
    // went in one after the other.
    EXPECT_EQ(Read_File(bank1), other.Bank1);
    EXPECT_EQ(Read_File(bank2), other.Bank2);
}

TEST_F(Bank_Files, AWriterThatWaitsTooLongGivesUpWithAMessage)
{
    ASSERT_TRUE(QDir().mkpath(bin));
    Previous_Pair();
    // Another process holds the lock: flock conflicts between open files.
    const int fd = ::open(QFile::encodeName(bin + QStringLiteral("/") + QLatin1String(Bank_Lock_File_Name)).constData(),
        O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    QString error;
    EXPECT_FALSE(Write_Bank_Files(bank1, bank2, next, &error));
    ::close(fd);
    EXPECT_TRUE(error.contains(QStringLiteral("Another compile"))) << error.toStdString();
    Expect_Previous_Pair_Only();
}

TEST_F(Bank_Files, AWriteCutShortChangesNeither)
{
    Previous_Pair();
    // 4096 bytes is past the 3000-byte limit while bank 1's 2048 fits, so the failure comes while
    // writing the second file.
    next.Bank2 = QByteArray(4096, 'm');
    // Bank 1 fits under the limit; bank 2 is cut short.
    QString error;
    const bool written
        = velota::testing::With_File_Size_Limit(3000, [&] { return Write_Bank_Files(bank1, bank2, next, &error); });
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(QStringLiteral("bank2.bin"))) << error.toStdString();
    // Neither bank was moved into place and no temporary is left.
    Expect_Previous_Pair_Only();
}

TEST_F(Bank_Files, FailedReplaceOfTheSecondFileRestoresTheFirst)
{
    ASSERT_TRUE(QDir().mkpath(bin));
    Write_File(bank1, "old bank 1");
    // A folder that is not empty cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(bank2 + QStringLiteral("/blocker")));
    QString error;
    EXPECT_FALSE(Write_Bank_Files(bank1, bank2, next, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Cannot replace"))) << error.toStdString();
    // The error reports the failed replace but not a failed restore.
    EXPECT_FALSE(error.contains(QStringLiteral("could not be restored"))) << error.toStdString();
    EXPECT_EQ(Read_File(bank1), QByteArray("old bank 1"));
    // bank2.bin is a folder and is not listed with QDir::Files, so only bank1.bin shows.
    EXPECT_EQ(QDir(bin).entryList(QDir::Files), QStringList{QStringLiteral("bank1.bin")});
}

// With no earlier bank 1, undoing the replace means removing the new bank 1, so no file remains.
TEST_F(Bank_Files, FailedReplaceWithoutAnEarlierFirstFileLeavesNone)
{
    ASSERT_TRUE(QDir().mkpath(bank2 + QStringLiteral("/blocker")));
    QString error;
    EXPECT_FALSE(Write_Bank_Files(bank1, bank2, next, &error));
    EXPECT_TRUE(QDir(bin).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace velota
