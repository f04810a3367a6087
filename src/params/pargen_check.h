#pragma once
// The checks the parameter editor runs on OK, before ParGen.xml is written:
// the numeric fields the device cannot work without, then the broker session
// (its address, and numbers the image can hold).

#include "project/pargen_file.h"

namespace velota {

// The first failing rule: its message and the field it is about, so the
// editor can lead the user there.
struct ParGen_Failure {
    int Message = 0; // 0 when every rule passes
    PG_Key Key = PG_Key::NTP_Poll_Time;
    bool Ok() const { return Message == 0; }
};

// Reads nothing but the record.
ParGen_Failure First_ParGen_Failure(const ParGen& p);

// 0 when every rule passes, else the index of the message of the first
// failing rule.
int Controllo_Dati(const ParGen& p);

} // namespace velota
