#include "app/version_service.h"

#include "app/maker_addresses.h"
#include "app/version_check.h"

namespace velota {

bool Check_Version(const QString& base, int timeout_ms)
{
    // While one check waits, events run, and a second one asked meanwhile
    // (the timer and the options button) runs inside that wait: the fetch
    // lets it wait for the same request and gives it the same reply.
    const QString reply = Fetch_Version_Reply(Version_Request_Url(base), timeout_ms);
    return Reply_Offers_Newer_Version(reply);
}

} // namespace velota
