#pragma once
// What the Software Options dialog shows, decided without a window.

#include <QString>
#include <QStringList>

namespace velota {

constexpr int Languages_Per_Page = 6;

// The languages offered: regular files in the folder whose names end in
// ".lng" and that their owner may write, by name without ".lng", sorted
// ignoring letter case. Folders, links, read-only files and other special
// files are left out, and so is a bare ".lng" that names no language.
QStringList Create_Lang_List(const QString& language_dir);

struct Lang_Page {
    int Page_Count = 0;
    bool Previous_Visible = false;
    bool Next_Visible = false;
    int First = 0; // index into the list of the first slot
    int Shown = 0; // slots shown, at most six
};

// Page p (from 1) of a list of count languages.
Lang_Page Update_Lang_Page(int count, int page);

struct Check_Box_Enable {
    bool Update_Box = false;
    bool Check_Button = false;
};

// The update-check box needs the internet; the check button needs both.
Check_Box_Enable Update_CheckBox(bool internet_checked, bool update_checked);

// The flag of a language: its own picture, else the default flag, else none.
QString Flag_Picture(const QString& language_dir, const QString& name);

// The question asked before switching from one language to another.
QString Language_Question(const QString& from, const QString& to);

} // namespace velota
