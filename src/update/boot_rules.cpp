#include "update/boot_rules.h"

#include "app/run_state.h"
#include "common/ip_address.h"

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

} // namespace velota
