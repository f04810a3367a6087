#include "app/version_service.h"

#include "app/maker_addresses.h"
#include "app/version_check.h"

namespace velota {
namespace {

bool checking = false;

} // namespace

bool Check_Version(const QString& base, int timeout_ms)
{
    // While one check waits, events run: a second check asked meanwhile (the
    // timer and the options button) would nest loops, so it answers "none".
    if (checking)
        return false;
    checking = true;
    const QString reply = Fetch_Version_Reply(Version_Request_Url(base), timeout_ms);
    checking = false;
    return Reply_Offers_Newer_Version(reply);
}

} // namespace velota
