#pragma once
// The English texts compiled into the tool. Indices not listed hold a single
// blank in the message table.

#include <cstddef>

namespace velota {

struct Builtin_Message {
    int index;
    const char* text; // UTF-8
};

extern const Builtin_Message Builtin_Messages[];
extern const std::size_t Builtin_Message_Count;

} // namespace velota
