/*
 * A function-local static holds the one prompt handler; installing swaps it, and asking calls it
 * if one is set.
 */
#include "common/prompts.h"

#include <utility>

namespace velota {
namespace {
Prompt_Handler& Current_Handler()
{
    static Prompt_Handler handler;
    return handler;
}
} // namespace

Prompt_Handler Set_Prompt_Handler(Prompt_Handler handler)
{
    // std::exchange returns the replaced handler, which the caller may pass back later to restore
    // it.
    return std::exchange(Current_Handler(), std::move(handler));
}

Prompt_Answer Ask_User(Prompt_Kind kind, const QString& text, Prompt_Buttons buttons)
{
    if (const Prompt_Handler& handler = Current_Handler())
        return handler(Prompt{kind, text, buttons});
    return buttons == Prompt_Buttons::Ok ? Prompt_Answer::Ok : Prompt_Answer::No;
}

} // namespace velota
