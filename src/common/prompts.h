#pragma once
// The one way the tool asks the user something modal. Windows install a
// handler that shows a real box; tests install one that answers from a script.

#include <QString>
#include <functional>

namespace velota {

enum class Prompt_Kind { Error, Warning, Information, Confirmation };
enum class Prompt_Buttons { Ok, Yes_No };
enum class Prompt_Answer { Ok, Yes, No };

struct Prompt {
    Prompt_Kind kind;
    QString text;
    Prompt_Buttons buttons;
};

using Prompt_Handler = std::function<Prompt_Answer(const Prompt&)>;

// Returns the previous handler. With no handler installed every prompt is
// answered Ok (or No for a question) without showing anything.
Prompt_Handler Set_Prompt_Handler(Prompt_Handler handler);

Prompt_Answer Ask_User(Prompt_Kind kind, const QString& text, Prompt_Buttons buttons = Prompt_Buttons::Ok);

inline void Show_Error(const QString& text) { Ask_User(Prompt_Kind::Error, text); }
inline void Show_Warning(const QString& text) { Ask_User(Prompt_Kind::Warning, text); }
inline bool Confirm(const QString& text)
{
    return Ask_User(Prompt_Kind::Confirmation, text, Prompt_Buttons::Yes_No) == Prompt_Answer::Yes;
}

} // namespace velota
