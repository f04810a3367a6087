// The bank decoder on any bytes: it either refuses them with a reason or
// shows only texts that lie inside the file. That every image the compile
// writes is called sound is fuzz_compile's part.

#include "image/bank_dump.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velota;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Bank_Dump dump = Dump_Bank(bytes);
    if (dump.Kind == Bank_Kind::Unknown && (dump.Problems.isEmpty() || !dump.Texts.isEmpty()))
        std::abort();
    if (dump.Ok() != dump.Problems.isEmpty() && dump.Kind != Bank_Kind::Unknown)
        std::abort();
    for (const Text_Span& text : dump.Texts) {
        if (text.At < 0 || text.Size < 0 || text.At + text.Size > bytes.size())
            std::abort();
    }
    return 0;
}
