#include "update_fixture.h"

#include <QDir>
#include <QFile>

namespace velota::test {

QByteArray Valid_Bank1()
{
    QByteArray bank(2048, '\0');
    uint32_t sum = 0;
    for (int i = 0; i < 0x7FC; ++i) {
        bank[i] = char(i * 7 + 3);
        sum += uchar(bank[i]);
    }
    for (int i = 0; i < 4; ++i)
        bank[0x7FC + i] = char(sum >> (8 * i));
    return bank;
}

QByteArray Valid_Bank2()
{
    QByteArray bank(600, 'x');
    bank.replace(14, 4, "MQTC");
    bank.replace(39, 4, "MQTW");
    bank[22] = 4;
    bank[212] = 0;
    return bank;
}

void Write_File(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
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
}

QString Update_Workspace::Job_File() const { return dir.filePath(QStringLiteral("Ethernet_Update.xml")); }
QString Update_Workspace::Log_File() const { return dir.filePath(QStringLiteral("Ethernet_Update.log")); }

bool Update_Workspace::Install_Stand_In() const
{
    // A copy, not a link: the stand-in looks for its job beside its own file.
    const QString target = dir.filePath(QStringLiteral("Ethernet_Update"));
    return QFile::copy(QStringLiteral(VELOTA_STAND_IN), target);
}

} // namespace velota::test
