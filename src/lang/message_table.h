#pragma once
// The numbered table every caption, hint and message is taken from.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velota {

constexpr int Message_Count = 5300;

class Message_Table {
public:
    Message_Table() { Build_Message_Table(); }

    // Clears the table and fills it with the built-in English texts.
    void Build_Message_Table();

    // Replaces the entries a language file names; lines that are not entries
    // are ignored. A file that cannot be read changes nothing.
    void Apply_Language_File(const QString& path);
    void Apply_Language_Text(const QString& text);

    const QString& text(int index) const;
    void set_text(int index, const QString& text) { texts_[index] = text; }
    int size() const { return int(texts_.size()); }
    int Overridable_Count() const { return overridable_count_; }

private:
    QStringList texts_;
    int overridable_count_ = 5100;
};

// The tool's one table, used by every window.
Message_Table& Messages();

// Message N of the current language.
inline const QString& Msg(int index) { return Messages().text(index); }

// Decodes a language file: Unicode when it starts with a byte-order mark
// (UTF-8, UTF-16 LE or BE), Windows-1252 otherwise.
QString Decode_Language_File(const QByteArray& bytes);

// Rebuilds the table and applies the language's file from the language
// folder; a missing file falls back to English (and English.lng when it
// exists). Returns the language name in force afterwards.
QString Load_Language(Message_Table& table, const QString& language_dir, const QString& language_name);

// The built-in table written as a language file that, applied to the
// built-in table, changes no entry.
QByteArray Built_In_Language_File();

} // namespace velota
