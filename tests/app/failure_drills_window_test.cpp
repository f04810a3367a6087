// The editors and the update on a project folder that can no longer be
// written, or that is gone: a clear error, the entries kept, no crash.

#include "app/projects.h"
#include "app/tfvelotafirmware.h"
#include "support/widgets.h"
#include "support/prompt_recorder.h"
#include "topics/topic_grid_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velota;
using velota::testing::Prompt_Recorder;

namespace {

bool Set_Immutable(const QString& folder, bool on)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

bool Can_Create_In(const QString& folder)
{
    QFile probe(folder + "/.probe");
    const bool made = probe.open(QIODevice::WriteOnly);
    if (made)
        probe.remove();
    return made;
}

// Makes a folder read-only in a way that holds for root too (tests run as
// root in CI, where permission bits stop nothing): the immutable attribute,
// else, for an ordinary user, the permission bits.
class Read_Only_Folder {
public:
    explicit Read_Only_Folder(const QString& folder)
        : folder_(folder)
    {
        immutable_ = Set_Immutable(folder, true);
        if (!immutable_)
            ::chmod(QFile::encodeName(folder).constData(), 0555);
        ok_ = !Can_Create_In(folder);
    }
    ~Read_Only_Folder()
    {
        if (immutable_)
            Set_Immutable(folder_, false);
        ::chmod(QFile::encodeName(folder_).constData(), 0755);
    }
    bool ok() const { return ok_; }

private:
    QString folder_;
    bool immutable_ = false;
    bool ok_ = false;
};

// Closes a modal window that should not have opened, so a fault fails the
// test instead of hanging it.
struct Unexpected_Modal {
    QTimer timer;
    QString opened;
    Unexpected_Modal()
    {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->objectName();
                w->close();
            }
        });
        timer.start();
    }
};

struct Project {
    QTemporaryDir dir;
    TFVelotaFirmWare window {dir.path()};
    QString folder;
    Project()
    {
        EXPECT_EQ(Create_New_Project(window.state(), "Plant"), 0);
        folder = window.state().Project_Path;
        window.show();
    }
    void Click(const char* button) { velota::testing::Click_Named(window, button); }
};

enum class Loss { Read_Only, Deleted };

struct Editor_Case {
    const char* button;
    const char* file;
    // Types one entry into the open editor; returns how to read it back.
    std::function<std::function<QString()>(QWidget*)> type;
};

std::vector<Editor_Case> Editor_Cases()
{
    return {
        {"Btn_Set_Communication", "ParGen.xml",
            [](QWidget* e) -> std::function<QString()> {
                auto* poll = e->findChild<QLineEdit*>("E_NTP_Poll_Time");
                auto* name = e->findChild<QLineEdit*>("E_Eth_Conn_Device_Name");
                poll->setFocus();
                QTest::keyClicks(poll, "60");
                e->findChild<QLineEdit*>("E_MQTT_Server_URL")->setText("b");
                name->setFocus();
                QTest::keyClicks(name, "kept");
                return [name] { return name->text(); };
            }},
        {"Btn_MQTT_Set_Topic", "MQTT_Set_Topic.xml",
            [](QWidget* e) -> std::function<QString()> {
                auto* pub = e->findChild<Topic_Grid_View*>("ACG_Pub");
                pub->model()->setData(pub->model()->index(0, 1), "kept", Qt::EditRole);
                pub->model()->setData(pub->model()->index(0, 7), "127.0.0.1", Qt::EditRole);
                return [pub] { return pub->model()->index(0, 1).data(Qt::EditRole).toString(); };
            }},
    };
}

} // namespace

// The folder turns read-only, or disappears, while the editor is open: OK
// names the file and why, and the editor stays open with what was typed.
TEST(FailureDrills, AnEditorWhoseFolderCannotBeWrittenStaysOpenWithItsEntries)
{
    for (const Editor_Case& c : Editor_Cases()) {
        for (const Loss loss : {Loss::Read_Only, Loss::Deleted}) {
            SCOPED_TRACE(std::string(c.button) + (loss == Loss::Read_Only ? " read-only" : " deleted"));
            Project p;
            Prompt_Recorder prompts;
            bool seen = false;
            std::unique_ptr<Read_Only_Folder> read_only;
            QTimer::singleShot(0, [&] {
                QWidget* e = QApplication::activeModalWidget();
                ASSERT_NE(e, nullptr);
                seen = true;
                const auto entry = c.type(e);
                if (loss == Loss::Read_Only) {
                    read_only = std::make_unique<Read_Only_Folder>(p.folder);
                    if (!read_only->ok()) {
                        e->close();
                        return;
                    }
                } else {
                    ASSERT_TRUE(QDir(p.folder).removeRecursively());
                }
                velota::testing::Click_Named(e, "Btn_OK");
                EXPECT_TRUE(e->isVisible());
                EXPECT_EQ(entry(), "kept");
                ASSERT_EQ(prompts.prompts.size(), 1u);
                EXPECT_EQ(prompts.prompts[0].kind, Prompt_Kind::Error);
                const QString text = prompts.texts[0];
                EXPECT_TRUE(text.contains(p.folder + "/" + c.file)) << text.toStdString();
                EXPECT_TRUE(text.contains(loss == Loss::Read_Only ? "Operation not permitted" : "No such file or directory")
                    || text.contains("Permission denied"))
                    << text.toStdString();
                velota::testing::Click_Named(e, "Btn_Cancel");
            });
            p.Click(c.button);
            ASSERT_TRUE(seen);
            if (read_only && !read_only->ok())
                GTEST_SKIP() << "no way to make a folder read-only here: neither the immutable attribute nor, as root, "
                                "the permission bits stop a write";
            EXPECT_FALSE(QFileInfo::exists(p.folder + "/" + c.file));
        }
    }
}

// The folder is gone before a step is chosen: each step refuses as it does
// without a project, opens nothing and does not bring the folder back.
TEST(FailureDrills, StepsOnADeletedProjectRefuseAndOpenNothing)
{
    Project p;
    ASSERT_TRUE(QDir(p.folder).removeRecursively());
    for (const char* button : {"Btn_Set_Communication", "Btn_MQTT_Set_Topic", "Btn_Update_Device"}) {
        SCOPED_TRACE(button);
        Prompt_Recorder prompts;
        Unexpected_Modal guard;
        p.Click(button);
        EXPECT_EQ(guard.opened, "");
        EXPECT_EQ(prompts.texts, QStringList {"Error! Project not Valid"});
        EXPECT_FALSE(QFileInfo::exists(p.folder));
    }
    EXPECT_EQ(p.window.state().Project_Name, "Plant"); // still shown, and kept at exit
}
