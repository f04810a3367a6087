#include "update_fixture.h"

#include "image/compile_image.h"
#include "project/pargen_file.h"

#include <QDir>
#include <QFile>

namespace velota::test {

// Bank files as the compile writes them for a project with a broker address.
static Bank_Images Valid_Banks()
{
    Project_Sources sources;
    sources.ParGen = QByteArray("<Par_Gen><MQTT_Server_URL>broker</MQTT_Server_URL></Par_Gen>");
    return Compile_Image(std::move(sources)).Images;
}

QByteArray Valid_Bank1() { return Valid_Banks().Bank1; }
QByteArray Valid_Bank2() { return Valid_Banks().Bank2; }

void Write_File(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

void Write_Executable(const QString& path)
{
    Write_File(path, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

Update_Workspace::Update_Workspace()
{
    Set_Workspace(state, dir.path());
    state.Project_Name = QStringLiteral("Plant");
    state.Project_Path = state.Projects_Dir + QStringLiteral("/Plant");
    QDir().mkpath(state.Project_Path + QStringLiteral("/bin"));
    QDir().mkpath(state.Master_Dir);
    Write_File(state.Master_Dir + QStringLiteral("/Dev4821.sim"), QByteArray(4096, '\x5A'));
    Write_File(state.Bank1_File(), Valid_Bank1());
    Write_File(state.Bank2_File(), Valid_Bank2());
    // Parameters as the editor's OK writes them, so that an update asks
    // nothing about them.
    Set_Files(state);
    ParGen confirmed;
    confirmed.NTP_Poll_Time = QStringLiteral("0");
    confirmed.MQTT_Server_URL = QStringLiteral("broker");
    Write_ParGen(state.Files.ParGen_File, confirmed);
}

QString Update_Workspace::Job_File() const { return dir.filePath(QStringLiteral("Ethernet_Update.xml")); }
QString Update_Workspace::Log_File() const { return dir.filePath(QStringLiteral("Ethernet_Update.log")); }

bool Update_Workspace::Install_Stand_In() const
{
    // A copy, not a link: the stand-in looks for its job beside its own file.
    const QString target = dir.filePath(QStringLiteral("Ethernet_Update"));
    QFile::remove(target);
    return QFile::copy(QStringLiteral(VELOTA_STAND_IN), target);
}

void Update_Workspace::Install_Stub_Updater() const
{
    Write_Executable(dir.filePath(QStringLiteral("Ethernet_Update")));
}

} // namespace velota::test
