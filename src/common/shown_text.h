#pragma once
// Texts from files shown to the user, on a terminal or in a window: whatever
// could steer a terminal or hide what the text holds is made visible.

#include <QString>

namespace velota {

// The text in double quotes, with C0 and C1 controls, bidirectional overrides
// and isolates and other format characters, line and paragraph separators
// written as escapes (\n, \x1b, \u202e, ...), and \ and " escaped.
QString Shown_Text(const QString& text);

// The same for at most the first max_characters characters, followed by
// "..." when the text is longer: a refused line may be a megabyte long.
inline constexpr int Shown_Excerpt_Length = 40;
QString Shown_Excerpt(const QString& text, int max_characters = Shown_Excerpt_Length);

} // namespace velota
