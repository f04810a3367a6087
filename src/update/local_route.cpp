/*
 * Lists this computer's IPv4 interfaces that are up and finds the one whose subnet holds a device
 * address. Addresses are kept in host order and subnets as prefix lengths that Mask turns back
 * into masks, so a containment test is one XOR and one AND.
 */
#include "update/local_route.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <bit>

namespace velota {
namespace {

uint32_t Mask(int prefix)
{
    // 0 and 32 are handled apart because shifting a 32-bit value by 32 is undefined; 24 gives
    // 0xFFFFFF00, and 0 gives a mask that makes Holds true for every address.
    return prefix <= 0 ? 0 : prefix >= 32 ? 0xFFFFFFFFu : ~((1u << (32 - prefix)) - 1);
}

QString Dotted(uint32_t a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF);
}

} // namespace

bool Local_Interface::Holds(uint32_t address) const
{
    return ((address ^ Address) & Mask(Prefix)) == 0;
}

QList<Local_Interface> Local_Interfaces()
{
    QList<Local_Interface> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return found;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_netmask || !(i->ifa_flags & IFF_UP))
            continue;
        Local_Interface local;
        local.Name = QString::fromLocal8Bit(i->ifa_name);
        local.Address = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        local.Prefix = std::popcount(ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr));
        found.append(local);
    }
    ::freeifaddrs(list);
    return found;
}

std::optional<Local_Interface> Interface_For(uint32_t address, const QList<Local_Interface>& interfaces)
{
    std::optional<Local_Interface> best;
    for (const Local_Interface& i : interfaces) {
        // Only a strictly longer prefix replaces the best so far, so among equal ones the first
        // listed is kept.
        if (i.Holds(address) && (!best || i.Prefix > best->Prefix))
            best = i;
    }
    return best;
}

QString Subnet_Text(const Local_Interface& i)
{
    return Dotted(i.Address & Mask(i.Prefix)) + QLatin1Char('/') + QString::number(i.Prefix);
}

} // namespace velota
