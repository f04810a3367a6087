// The whole compile from two fuzzed project files. The input is
//   flags byte, ParGen.xml bytes, the separator "\n--8<--\n", topic file bytes;
// flag bit 0 drops ParGen.xml, bit 1 drops the topic file. Every image that
// compiles must decode as sound (the diff relies on it to skip the checks for
// compiled images), and a failed compile must produce nothing.

#include "image/bank_dump.h"
#include "image/compile_image.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velota;
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray separator("\n--8<--\n");
    const qsizetype cut = rest.indexOf(separator);
    Project_Sources sources;
    if (!(flags & 1))
        sources.ParGen = cut < 0 ? rest : rest.left(cut);
    if (!(flags & 2))
        sources.Topics = cut < 0 ? QByteArray() : rest.mid(cut + separator.size());

    const Compile_Result result = Compile_Image(sources);
    if (!result.Ok()) {
        if (!result.Images.Bank1.isEmpty() || !result.Images.Bank2.isEmpty())
            std::abort();
        return 0;
    }
    if (result.Images.Bank1.size() != 2048 || result.Images.Bank2.size() < 213 || result.Images.Bank2.size() > 524288)
        std::abort();
    const Bank_Dump one = Dump_Bank(result.Images.Bank1);
    const Bank_Dump two = Dump_Bank(result.Images.Bank2);
    if (!one.Ok() || one.Kind != Bank_Kind::Bank1 || !two.Ok() || two.Kind != Bank_Kind::Bank2)
        std::abort();
    // The diff's partial decode of a compiled image, every row shown, must
    // show the lines the full decode shows.
    Dump_Rows every_row;
    every_row.Publish = QList<bool>(50, true);
    every_row.Subscribe = QList<bool>(50, true);
    const Bank_Dump partial = Dump_Compiled_Bank2(result.Images.Bank2, every_row);
    if (!partial.Ok() || partial.Lines != two.Lines)
        std::abort();
    return 0;
}
