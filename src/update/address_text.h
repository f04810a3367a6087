#pragma once
// Dotted IPv4 text as the update dialog reads it.

#include <QString>
#include <QStringView>

namespace velota {

struct Split_Address {
    bool valid = false;
    int found = 0;      // how many parts were handed back
    QString parts[4];
};

// Splits at the first three dots, trimming each part; the fourth part keeps
// any further dots. Valid when all four parts read as whole numbers in 0..255.
// Parts beyond a missing dot are left as given in `previous`.
Split_Address Split_IP_Address_For_Update(QStringView text, const Split_Address& previous = {});

} // namespace velota
