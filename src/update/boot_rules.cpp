#include "update/boot_rules.h"

#include "lang/message_ids.h"

#include "state/run_state.h"
#include "common/ip_address.h"
#include "common/paths.h"
#include "lang/message_table.h"
#include "update/update_job.h"
#include "update/update_messages.h"

#include <QFileInfo>

namespace velota {

QString Join_Address_Fields(const Address_Fields& fields)
{
    return fields[0] + QLatin1Char('.') + fields[1] + QLatin1Char('.') + fields[2] + QLatin1Char('.') + fields[3];
}

Address_Fields Fields_For_Opening(const QString& device_ip, const Address_Fields& current)
{
    if (device_ip.isEmpty())
        return current;
    std::array<QString, 4> parts;
    if (!Split_IP_Address(device_ip, parts))
        return current;
    return {parts[0], parts[1], parts[2], parts[3]};
}

void Remember_Update_Choices(Run_State& state, const QString& address_text, int option, bool read_back)
{
    state.Device_IP = address_text;
    state.Update_Option_Index = option;
    state.Read_Back_Enabled = read_back;
}

int Failed_Check_Message(int ping_res)
{
    return ping_res == 2 ? 1036 : 1037;
}

QString Missing_Firmware(const Session& state, int option)
{
    if (option != Firmware_And_Configuration && option != Firmware_Only)
        return QString();
    const QString firmware = Join_Path(state.Master_Dir, Firmware_File_Name);
    return QFileInfo(firmware).isFile() ? QString() : firmware;
}

bool Is_Runnable_Program(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString Updater_Missing_Text(const QString& updater_folder)
{
    return Msg(Msg_Updater_Missing).arg(Join_Path(updater_folder, Updater_Name), updater_folder, Updater_Name);
}

QString No_Echo_Permission_Text(const QString& program_path)
{
    return Msg(Msg_No_Echo_Permission).arg(program_path);
}

QString Missing_Firmware_Text(const QString& firmware_path)
{
    return Msg(Msg_Firmware_Missing).arg(firmware_path, Msg(Msg_Boot_Configuration));
}

QString Checking_Address_Text(const QString& address_text)
{
    return Msg(Msg_Checking_Address).arg(address_text);
}

} // namespace velota
