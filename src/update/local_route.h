#pragma once
// Which of this computer's network interfaces a device address is reached
// through directly: the one whose subnet holds it. Told to the user when the
// device does not answer, since an address outside every local subnet is
// the commonest reason.

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace velota {

struct Local_Interface {
    QString Name;      // e.g. eth0
    uint32_t Address = 0;
    int Prefix = 0;    // length of the subnet mask in bits
    bool Holds(uint32_t address) const;
};

// The IPv4 interfaces that are up.
QList<Local_Interface> Local_Interfaces();

// The interface whose subnet holds address, the narrowest when several do;
// none when the address lies outside every subnet.
std::optional<Local_Interface> Interface_For(uint32_t address, const QList<Local_Interface>& interfaces);

// "a.b.c.d/n"
QString Subnet_Text(const Local_Interface& i);

} // namespace velota
