#include "update/boot_rules.h"

#include "app/run_state.h"
#include "update/address_text.h"

namespace velota {

QString Join_Address_Fields(const Address_Fields& fields)
{
    return fields[0] + QLatin1Char('.') + fields[1] + QLatin1Char('.') + fields[2] + QLatin1Char('.') + fields[3];
}

Address_Fields Fields_For_Opening(const QString& device_ip, const Address_Fields& current)
{
    if (device_ip.isEmpty())
        return current;
    const Split_Address split = Split_IP_Address_For_Update(device_ip);
    if (!split.valid)
        return current;
    return {split.parts[0], split.parts[1], split.parts[2], split.parts[3]};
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
