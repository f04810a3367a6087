/*
 * Exercises a project's sent-update history in a temporary folder. Keep_Sent_Update stores two
 * bank files and a record, Sent_Updates lists the entries oldest first, and Last_Update_To finds a
 * device's latest entry. The tests cover one round trip, pruning to History_Limit, passing over
 * folders that are not whole entries of the tool's own, and a failed write that leaves nothing
 * behind. Record places entries at fixed minutes after Start, so their times and order are
 * predictable.
 */
#include "project/update_history.h"

#include "project/project_layout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

namespace velota {
namespace {

const QDateTime Start = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);

// Folder is left empty for Keep_Sent_Update to fill, and odd minutes are read back; Record(1, ...)
// is 08:01 with Read_Back true.
Sent_Update Record(int minute, const QString& address, int option = 2)
{
    return {QString(), Start.addSecs(60 * minute), address, option, minute % 2 == 1};
}

TEST(Update_History, KeepsThePairAndTheRecordInsideTheProject)
{
    QTemporaryDir project;
    QString error;
    ASSERT_TRUE(Keep_Sent_Update(project.path(), "one", "two", Record(1, "10.0.0.9", 0), &error)) << qPrintable(error);
    const QList<Sent_Update> kept = Sent_Updates(project.path());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].Folder.startsWith(Project_Layout(project.path()).History_Dir() + "/"));
    EXPECT_EQ(kept[0].Time, Start.addSecs(60));
    EXPECT_EQ(kept[0].Device_Address, "10.0.0.9");
    EXPECT_EQ(kept[0].Option, 0);
    EXPECT_TRUE(kept[0].Read_Back);
    EXPECT_EQ(velota::testing::Read_File(kept[0].Bank1_File()), "one");
    EXPECT_EQ(velota::testing::Read_File(kept[0].Bank2_File()), "two");
}

TEST(Update_History, KeepsTheLastTenAndFindsTheLastOfEachDevice)
{
    QTemporaryDir project;
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(Keep_Sent_Update(project.path(), QByteArray::number(i), "b",
            Record(i, i % 3 == 0 ? "10.0.0.1" : "10.0.0.2"), nullptr));
    // Two in the same millisecond are two entries.
    ASSERT_TRUE(Keep_Sent_Update(project.path(), "same", "b", Record(11, "10.0.0.3"), nullptr));
    const QList<Sent_Update> kept = Sent_Updates(project.path());
    ASSERT_EQ(kept.size(), History_Limit);
    // Thirteen entries are kept to the limit, and the first one left holds bank "3", so entries 0
    // to 2 were pruned oldest first.
    EXPECT_EQ(velota::testing::Read_File(kept.first().Bank1_File()), "3");
    EXPECT_EQ(velota::testing::Read_File(kept.last().Bank1_File()), "same");
    EXPECT_EQ(QDir(Project_Layout(project.path()).History_Dir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
        History_Limit);

    const std::optional<Sent_Update> last = Last_Update_To(project.path(), "10.0.0.1");
    ASSERT_TRUE(last);
    EXPECT_EQ(velota::testing::Read_File(last->Bank1_File()), "9");
    EXPECT_FALSE(Last_Update_To(project.path(), "10.0.0.4"));
}

TEST(Update_History, OnlyWholeEntriesOfItsOwnCount)
{
    QTemporaryDir project;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(Keep_Sent_Update(project.path(), "a", "b", Record(1, "10.0.0.1"), nullptr));
    const QString history = Project_Layout(project.path()).History_Dir();
    const QString first = Sent_Updates(project.path()).first().Folder;

    // An interrupted entry (no record), a record that is not one, a foreign
    // folder and a link to a folder elsewhere are all passed over.
    QDir(history).mkdir("20260301-090000-000");
    velota::testing::Write_File(history + "/20260301-090000-000/bank1.bin", "x");
    QDir(history).mkdir("20260301-090100-000");
    velota::testing::Write_File(history + "/20260301-090100-000/update.xml", "<Sent_Update><Time>never</Time></Sent_Update>");
    QDir(history).mkdir("notes");
    // A valid record copied into a folder whose name is not entry-shaped.
    QFile::copy(first + "/update.xml", history + "/notes/update.xml");
    QDir(elsewhere.path()).mkdir("entry");
    QFile::copy(first + "/update.xml", elsewhere.filePath("entry/update.xml"));
    // An entry-shaped name that links to a valid entry outside the history folder.
    QFile::link(elsewhere.filePath("entry"), history + "/20260301-090200-000");
    ASSERT_EQ(Sent_Updates(project.path()).size(), 1);

    // Pruning counts and removes only the tool's own entries, never through a link.
    for (int i = 2; i <= 11; ++i)
        ASSERT_TRUE(Keep_Sent_Update(project.path(), "a", "b", Record(i, "10.0.0.1"), nullptr));
    // Eleven of the tool's own entries are pruned to the limit, while the copy under notes and the
    // folder behind the link survive.
    EXPECT_EQ(Sent_Updates(project.path()).size(), History_Limit);
    EXPECT_TRUE(QFile::exists(history + "/notes/update.xml"));
    EXPECT_TRUE(QFile::exists(elsewhere.filePath("entry/update.xml")));
}

TEST(Update_History, AFailedWriteLeavesNoEntry)
{
    QTemporaryDir project;
    // A file where the history folder belongs.
    velota::testing::Write_File(project.filePath(History_Folder_Name), "in the way");
    QString error;
    EXPECT_FALSE(Keep_Sent_Update(project.path(), "a", "b", Record(1, "10.0.0.1"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(Sent_Updates(project.path()).isEmpty());
}

} // namespace
} // namespace velota
