#pragma once
// Step 3 and 4 of the compile: every text and table of bank 2 gets its
// place, then the record is written out in exactly that order.

#include "image/mqtt_record.h"

#include <QByteArray>
#include <cstdint>

namespace velota {

// Gives every text and list its offset in heap order and returns the length
// bank 2 will have. Nothing is cut: the caller refuses a length above
// Bank2_Max_Size before serialising.
uint64_t Assign_Places(TMQTT& mqtt);

// The bytes of bank 2: the 213-byte header, then the heap, with every offset
// turned into a device address. Needs Assign_Places first.
QByteArray Serialise_Bank2(const TMQTT& mqtt, qsizetype expected_size = 0);

} // namespace velota
