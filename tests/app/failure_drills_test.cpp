// What a save leaves behind when it cannot finish: the process killed between
// writing the new file and putting it in place, or the disk full half way.
// Either way the previous files stay whole and the next save works.

#include "app/settings.h"
#include "common/safe_save.h"
#include "image/bank_files.h"
#include "project/pargen_file.h"
#include "support/files.h"
#include "topics/topic_tables.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace velota;
using velota::testing::Read_File;
using velota::testing::With_File_Size_Limit;

namespace {

// Saves the "old" or the "new" content of one kind of file into the folder.
using Saver = std::function<bool(const QString& dir, bool fresh, QString* error)>;

// One kind of saved file: a name for the test's suffix, the files its save writes relative to the
// folder, and a saver that writes the old content when fresh is false and the new content when it
// is true.
struct Kind {
    const char* name;
    QStringList files; // what the save writes, relative to the folder
    Saver save;
};

// This is built anew on each call. The fixture and the name generator both index it by the test
// parameter, so the order of these four entries fixes parameters 0 to 3 and their names.
std::vector<Kind> Kinds()
{
    return {
        {"ParGen.xml", {"ParGen.xml"},
            [](const QString& dir, bool fresh, QString* error) {
                ParGen p;
                p.Eth_Conn_Device_Name = fresh ? QStringLiteral("new device name, longer than the limit") : "old";
                return Write_ParGen(dir + "/ParGen.xml", p, error);
            }},
        {"MQTT_Set_Topic.xml", {"MQTT_Set_Topic.xml"},
            [](const QString& dir, bool fresh, QString* error) {
                Topic_Tables t;
                // Three publish rows for the new content against one for the old, so a later save
                // must change the file.
                t.Publish.resize(fresh ? 3 : 1);
                for (auto& row : t.Publish)
                    row.Topic = fresh ? QStringLiteral("plant/new/topic") : QStringLiteral("old");
                return Save_Topic_Tables(dir + "/MQTT_Set_Topic.xml", t, error);
            }},
        {"Velota.xml", {"Velota.xml"},
            [](const QString& dir, bool fresh, QString* error) {
                Run_State s;
                s.Exe_Dir = dir;
                s.Project_Name = fresh ? QStringLiteral("a new project name") : QStringLiteral("old");
                return Save_Setting(s, error);
            }},
        {"bank files", {"bin/bank1.bin", "bin/bank2.bin"},
            [](const QString& dir, bool fresh, QString* error) {
                // The old images are 2048 and 213 bytes of 'o', and the new ones 2048 and 4096
                // bytes of 'n'. Both bank files change, and each image is above the 200-byte limit
                // of the full-disk drill.
                const Bank_Images images {QByteArray(2048, fresh ? 'n' : 'o'), QByteArray(fresh ? 4096 : 213, fresh ? 'n' : 'o')};
                return Write_Bank_Files(dir, images, error);
            }},
    };
}

QList<QByteArray> Contents(const QString& dir, const QStringList& files)
{
    QList<QByteArray> out;
    for (const QString& f : files)
        out.append(Read_File(dir + "/" + f));
    return out;
}

class Failure_Drill : public ::testing::TestWithParam<int> {
protected:
    Kind kind = Kinds()[size_t(GetParam())];
    QTemporaryDir dir;
    QList<QByteArray> old;

    void SetUp() override
    {
        QString error;
        // The old files are written first so the failing save has something to spoil. Requiring
        // them non-empty means an emptied file cannot pass the later comparison.
        ASSERT_TRUE(kind.save(dir.path(), false, &error)) << error.toStdString();
        old = Contents(dir.path(), kind.files);
        for (const QByteArray& bytes : old)
            ASSERT_FALSE(bytes.isEmpty());
    }

    void Expect_Old_Whole_And_Next_Save_Works()
    {
        EXPECT_EQ(Contents(dir.path(), kind.files), old);
        QString error;
        ASSERT_TRUE(kind.save(dir.path(), true, &error)) << error.toStdString();
        // A save that succeeds and changes the bytes shows the failed attempt left nothing in the
        // way.
        EXPECT_NE(Contents(dir.path(), kind.files), old);
    }
};

TEST_P(Failure_Drill, KilledBeforeTheReplaceLeavesThePreviousFile)
{
    // Re-executes the test binary for the child instead of forking in place, so the child does not
    // start as a copy of a process that may already run threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the child, the hook kills the process just before the new file replaces the target.
    // _Exit(0) is reached only if the hook never fires, and that exit would not match SIGKILL.
    EXPECT_EXIT(
        {
            Before_Replace_Hook = [](const QString&, const QString&) { std::raise(SIGKILL); };
            kind.save(dir.path(), true, nullptr);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    Expect_Old_Whole_And_Next_Save_Works();
}

TEST_P(Failure_Drill, AFullDiskGivesAnErrorAndKeepsTheOldFiles)
{
    QString error;
    const bool saved = With_File_Size_Limit(200, [&] { return kind.save(dir.path(), true, &error); });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains("File too large")) << error.toStdString();
    // No half-written temporary is left beside the files either.
    for (const QString& f : kind.files) {
        const QFileInfo target(dir.path() + "/" + f);
        // Temporaries are looked for as dot-names in the target's own folder: for bin/bank1.bin
        // that means '.bank1.bin.*' under bin. QDir::Hidden is needed because such names are
        // hidden.
        const QStringList left = QDir(target.path()).entryList({"." + target.fileName() + ".*"}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    }
    Expect_Old_Whole_And_Next_Save_Works();
}

INSTANTIATE_TEST_SUITE_P(Files, Failure_Drill, ::testing::Range(0, int(Kinds().size())),
    [](const auto& info) {
        // Test names allow only letters, digits and underscores, so 'ParGen.xml' becomes
        // 'ParGen_xml' and 'bank files' becomes 'bank_files'.
        std::string n = Kinds()[size_t(info.param)].name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

} // namespace
