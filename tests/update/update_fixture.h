#pragma once
// A workspace in a temporary folder holding what an update names: the
// firmware image and a project with two well-formed bank files.

#include "state/run_state.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace velota::test {

QByteArray Valid_Bank1();
QByteArray Valid_Bank2();
void Write_File(const QString& path, const QByteArray& bytes);
// A shell script that ends at once, with the execute bits set.
void Write_Executable(const QString& path);

struct Update_Workspace {
    QTemporaryDir dir;
    Run_State state;
    Update_Workspace();
    QString Job_File() const;
    QString Log_File() const;
    // Copies the built stand-in updater beside the workspace's executable.
    bool Install_Stand_In() const;
    // An updater that does nothing, where the dialog looks for one.
    void Install_Stub_Updater() const;
};

} // namespace velota::test
