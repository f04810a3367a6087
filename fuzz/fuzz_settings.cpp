// Velota.xml reader: any bytes give settings (defaults for what is missing),
// and the settings written and read again are the settings that were read.

#include "app/settings.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool Same(const velota::Run_State& a, const velota::Run_State& b)
{
    return a.Project_Name == b.Project_Name && a.Device_IP == b.Device_IP && a.Language_Name == b.Language_Name
        && a.Internet_Enabled == b.Internet_Enabled && a.Update_Check_Enabled == b.Update_Check_Enabled
        && a.Enter_Jumps_Field == b.Enter_Jumps_Field && a.Auto_Size_On_Double_Click == b.Auto_Size_On_Double_Click;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velota;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Run_State first;
    Read_Settings_Bytes(bytes, first);
    Run_State again;
    Read_Settings_Bytes(Settings_Document(first), again);
    if (!Same(first, again))
        std::abort();
    return 0;
}
