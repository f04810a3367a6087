// The module's one exported symbol: its table of functions.
#include "online/online.h"

extern "C" __attribute__((visibility("default"))) const velota::online::Functions* velota_online_functions()
{
    static const velota::online::Functions functions {velota::online::Interface, &velota::online::Check_Tls_Texts,
        &velota::online::Test_Broker_Connection, &velota::online::Fetch_Version, &velota::online::Watch_Broker_Topics,
        &velota::online::Set_Text_Source};
    return &functions;
}
