#pragma once
// The checks the parameter editor runs on OK, before ParGen.xml is written:
// the numeric fields the device cannot work without, then the broker session
// (its address, and numbers the image can hold).

#include "project/pargen_file.h"

namespace velota {

// 0 when every rule passes, else the index of the message of the first
// failing rule. Reads nothing but the record.
int Controllo_Dati(const ParGen& p);

} // namespace velota
