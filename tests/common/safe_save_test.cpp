/*
 * Checks Save_File_Atomically, which writes bytes to a path so that the name holds either the old
 * or the new content in full. The tests cover a second save, a write cut short by a file size
 * limit, a missing folder and a symbolic link at the target name. Most of them also check that no
 * stray file is left in the folder.
 */
#include "common/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"


using namespace velota;
using velota::testing::Read_File;
using velota::testing::Write_File;

namespace {
} // namespace

TEST(SafeSave, ReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QString error;
    ASSERT_TRUE(Save_File_Atomically(path, "first", &error)) << error.toStdString();
    ASSERT_TRUE(Save_File_Atomically(path, "second", &error)) << error.toStdString();
    EXPECT_EQ(Read_File(path), QByteArray("second"));
    // A successful save leaves no temporary file beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.xml"});
}

TEST(SafeSave, AWriteCutShortLeavesThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QString error;
    ASSERT_TRUE(Save_File_Atomically(path, "previous content", &error));

    // The limit lets only 8 bytes be written, so the 4096-byte save must fail partway through.
    const bool saved = velota::testing::With_File_Size_Limit(
        8, [&] { return Save_File_Atomically(path, QByteArray(4096, 'x'), &error); });

    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains("large") || error.contains("full")) << error.toStdString();
    // After the failed save the old content is still whole and no partial file remains.
    EXPECT_EQ(Read_File(path), QByteArray("previous content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.xml"});
}

TEST(SafeSave, AFolderThatIsMissingIsReportedWithTheReason)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(Save_File_Atomically(dir.filePath("missing/a.xml"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SafeSave, ALinkAtTheNameIsReplacedNotWrittenThrough)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.txt");
    const QString path = dir.filePath("a.xml");
    Write_File(victim, "keep me");
    // The target name is a link to another file; the save must put a plain file in place of the
    // link and leave the linked file as it was.
    ASSERT_TRUE(QFile::link(victim, path));
    QString error;
    ASSERT_TRUE(Save_File_Atomically(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(Read_File(victim), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Read_File(path), QByteArray("new"));
}
