#include "online/online_texts.h"

#include <atomic>

namespace velota::online {
namespace {

// Set by the program before the first call into this work (the loader when
// it loads the module, direct.cpp for the command-line tool); read by the
// broker test's own thread.
std::atomic<Text_Source> Source {nullptr};

} // namespace

void Set_Text_Source(Text_Source source)
{
    Source.store(source);
}

QString Text(int index)
{
    const Text_Source source = Source.load();
    return source ? source(index) : QString();
}

} // namespace velota::online
