// Window tests need a QApplication before any widget exists.
#include "online/online.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

bool Pooled_Thread_Alive()
{
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("Thread (pooled"))
            return true;
    }
    return false;
}

// Painting and image conversion hand work to Qt's global thread pool. Its
// threads count as finished before they release their thread-local data, so
// a leak check at exit that runs in that moment reports that data as lost.
// Ending the pool here and waiting for its threads to be gone closes the gap.
void End_Pooled_Threads()
{
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 200 && Pooled_Thread_Alive(); ++i)
        QThread::msleep(10);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    velota::online::Set_Module_Folder(QStringLiteral(VELOTA_ONLINE_MODULE_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    End_Pooled_Threads();
    return result;
}
