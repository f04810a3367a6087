#pragma once
// The parameter set as the commissioning aids take it: plain values, so that
// src/commission needs nothing of src/params.

#include "commission/tls_check.h"
#include "project/pargen_file.h"

namespace velota {

Tls_Use Tls_Use_Of(const ParGen& p);

inline QStringList Tls_Warnings(const ParGen& p, const QDateTime& now)
{
    return Tls_Warnings(Tls_Use_Of(p), now);
}

} // namespace velota
