#include "image/bank_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>


#include "support/files.h"

namespace velota {
namespace {

using velota::testing::Read_File;
using velota::testing::Write_File;

class Bank_Files : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString bin = dir.filePath(QStringLiteral("bin"));
    QString bank1 = bin + QStringLiteral("/bank1.bin");
    QString bank2 = bin + QStringLiteral("/bank2.bin");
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
    EXPECT_FALSE(Write_Bank_Files(bank1, bank2, Bank_Images{QByteArray(2048, 'x'), QByteArray(213, 'y')}, &error));
    EXPECT_TRUE(error.contains(QLatin1String(Bank_Lock_File_Name))) << error.toStdString();
    EXPECT_EQ(Read_File(victim), QByteArray("keep me"));
    EXPECT_EQ(Read_File(bank1), next.Bank1);
}

TEST_F(Bank_Files, AWriteCutShortChangesNeither)
{
    Previous_Pair();
    next.Bank2 = QByteArray(4096, 'm');
    // Bank 1 fits under the limit; bank 2 is cut short.
    QString error;
    const bool written
        = velota::testing::With_File_Size_Limit(3000, [&] { return Write_Bank_Files(bank1, bank2, next, &error); });
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(QStringLiteral("bank2.bin"))) << error.toStdString();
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
    EXPECT_FALSE(error.contains(QStringLiteral("could not be restored"))) << error.toStdString();
    EXPECT_EQ(Read_File(bank1), QByteArray("old bank 1"));
    EXPECT_EQ(QDir(bin).entryList(QDir::Files), QStringList{QStringLiteral("bank1.bin")});
}

TEST_F(Bank_Files, FailedReplaceWithoutAnEarlierFirstFileLeavesNone)
{
    ASSERT_TRUE(QDir().mkpath(bank2 + QStringLiteral("/blocker")));
    QString error;
    EXPECT_FALSE(Write_Bank_Files(bank1, bank2, next, &error));
    EXPECT_TRUE(QDir(bin).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace velota
