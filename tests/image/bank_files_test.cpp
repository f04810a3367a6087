#include "image/bank_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velota {
namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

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
        Put(bank1, "old bank 1");
        Put(bank2, "old bank 2");
    }
    void Expect_Previous_Pair_Only()
    {
        EXPECT_EQ(Read(bank1), QByteArray("old bank 1"));
        EXPECT_EQ(Read(bank2), QByteArray("old bank 2"));
        EXPECT_EQ(QDir(bin).entryList(QDir::Files).size(), 2) << QDir(bin).entryList(QDir::Files).join(' ').toStdString();
    }
};

TEST_F(Bank_Files, CreatesTheBinFolderAndWritesBothFiles)
{
    QString error;
    ASSERT_TRUE(Write_Bank_Files(dir.path(), next, &error)) << error.toStdString();
    EXPECT_EQ(Read(bank1), next.Bank1);
    EXPECT_EQ(Read(bank2), next.Bank2);
    EXPECT_EQ(QDir(bin).entryList(QDir::Files).size(), 2);
}

TEST_F(Bank_Files, ReplacesAnEarlierPair)
{
    Previous_Pair();
    QString error;
    ASSERT_TRUE(Write_Bank_Files(bank1, bank2, next, &error)) << error.toStdString();
    EXPECT_EQ(Read(bank1), next.Bank1);
    EXPECT_EQ(Read(bank2), next.Bank2);
}

TEST_F(Bank_Files, FailedWriteOfTheSecondFileChangesNeither)
{
    Previous_Pair();
    ASSERT_TRUE(QDir().mkpath(bank2 + QStringLiteral(".new/blocker")));
    QString error;
    EXPECT_FALSE(Write_Bank_Files(bank1, bank2, next, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("bank2.bin"))) << error.toStdString();
    Expect_Previous_Pair_Only();
}

TEST_F(Bank_Files, FailedReplaceOfTheSecondFileRestoresTheFirst)
{
    ASSERT_TRUE(QDir().mkpath(bin));
    Put(bank1, "old bank 1");
    // A folder that is not empty cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(bank2 + QStringLiteral("/blocker")));
    QString error;
    EXPECT_FALSE(Write_Bank_Files(bank1, bank2, next, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Cannot replace"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("could not be restored"))) << error.toStdString();
    EXPECT_EQ(Read(bank1), QByteArray("old bank 1"));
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
