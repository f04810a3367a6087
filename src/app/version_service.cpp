#include "app/version_service.h"

#include "app/maker_addresses.h"
#include "app/version_check.h"

namespace velota {

Version_Check_Result Ask_Version_Service(const QString& base, int timeout_ms)
{
    // While one check waits, events run, and a second one asked meanwhile
    // (the timer and the options button) runs inside that wait: the fetch
    // lets it wait for the same request and gives it the same reply.
    const Version_Reply reply = Fetch_Version(Version_Request_Url(base), timeout_ms);
    Version_Check_Result result(reply.Reached() && Reply_Offers_Newer_Version(reply.Body));
    result.Unreached = Unreached_Text(reply, timeout_ms);
    return result;
}

bool Check_Version(const QString& base, int timeout_ms)
{
    return Ask_Version_Service(base, timeout_ms).Newer;
}

} // namespace velota
