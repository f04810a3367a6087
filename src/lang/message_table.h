#pragma once
// The numbered table every caption, hint and message is taken from.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velota {

// Indices 0 to 5299 are the tool's original table; texts added since take
// the indices from Added_Messages_First on. A language file may replace any
// of them: the Wi-Fi block (5100 on) included, so that no panel stays English.
constexpr int Added_Messages_First = 5300;
constexpr int Message_Count = 5600;

// A language file larger than this is not read. The built-in table written as
// a file takes about 90 KB (twice that in UTF-16); the limit leaves ample room
// for long translations and comments, and for files padded with lines that
// are not entries (a 10 MB one is still read).
constexpr qint64 Max_Language_File_Size = 16 * 1024 * 1024;

class Message_Table {
public:
    Message_Table() { Build_Message_Table(); }

    // Clears the table and fills it with the built-in English texts.
    void Build_Message_Table();

    // Replaces the entries a language file names; lines that are not entries
    // are ignored. A file that cannot be read (missing, not a regular file,
    // larger than Max_Language_File_Size) changes nothing and gives false.
    bool Apply_Language_File(const QString& path);
    void Apply_Language_Text(const QString& text);

    const QString& text(int index) const;
    void set_text(int index, const QString& text) { texts_[index] = text; }
    int size() const { return int(texts_.size()); }
    int Overridable_Count() const { return overridable_count_; }
    // Whether a language file may replace this entry.
    bool Overridable(int index) const
    {
        return (index >= 0 && index < overridable_count_) || (index >= Added_Messages_First && index < Message_Count);
    }

private:
    QStringList texts_;
    int overridable_count_ = Added_Messages_First;
};

// The tool's one table, used by every window.
Message_Table& Messages();

// Message N of the current language.
inline const QString& Msg(int index) { return Messages().text(index); }

// Decodes a language file: Unicode when it starts with a byte-order mark
// (UTF-8, UTF-16 LE or BE), Windows-1252 otherwise.
QString Decode_Language_File(const QByteArray& bytes);

// Rebuilds the table and applies the language's file from the language
// folder; a file that is missing or cannot be read falls back to English (and
// English.lng when it can be read). So does a name that is not a plain name
// (Is_Plain_Folder_Name: "..", or holding "/"), which would lead outside the
// language folder. Returns the language name in force afterwards.
QString Load_Language(Message_Table& table, const QString& language_dir, const QString& language_name);

// The built-in table written as a language file that, applied to the
// built-in table, changes no entry.
QByteArray Built_In_Language_File();

// A table written as a language file: applied to the built-in table, it gives
// this table's overridable entries.
QByteArray Language_File(const Message_Table& table);

// One line of that file.
QString Language_File_Entry(int index, const QString& text);

} // namespace velota
