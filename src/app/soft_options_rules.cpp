/*
 * Decisions of the Software Options dialog, each made from files or plain values without any
 * widget: the offered languages, six-slot paging, which update controls are enabled, the flag
 * picture and the question asked before a switch.
 */
#include "app/soft_options_rules.h"

#include "lang/message_ids.h"

#include "common/paths.h"
#include "lang/message_table.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace velota {

QStringList Create_Lang_List(const QString& language_dir)
{
    // The reader opens name + ".lng" exactly, so only that ending is offered:
    // a "French.LNG" would be listed and then silently not load.
    const QString ending = QStringLiteral(".lng");
    QStringList names;
    const QDir dir(language_dir);
    // Hidden and System bring such files in, and NoSymLinks drops links. The QFileInfo test below
    // checks links and regular files again per entry.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& file : entries) {
        // The ending is matched case-sensitively. The size check drops a file named just ".lng".
        if (!file.endsWith(ending) || file.size() == ending.size())
            continue;
        const QFileInfo info(dir.filePath(file));
        if (info.isSymLink() || !info.isFile() || !info.permission(QFileDevice::WriteOwner))
            continue;
        names.append(file.chopped(ending.size()));
    }
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

Lang_Page Update_Lang_Page(int count, int page)
{
    Lang_Page p;
    // Page count rounds up. Example: count 13 gives (13+5)/6 = 3 pages; page 3 has First 12 and
    // Shown clamp(1,0,6) = 1.
    p.Page_Count = (count + Languages_Per_Page - 1) / Languages_Per_Page;
    p.Previous_Visible = page != 1;
    p.Next_Visible = page != p.Page_Count;
    p.First = Languages_Per_Page * (page - 1);
    p.Shown = std::clamp(count - p.First, 0, Languages_Per_Page);
    return p;
}

Check_Box_Enable Update_CheckBox(bool internet_checked, bool update_checked)
{
    Check_Box_Enable e;
    e.Update_Box = internet_checked;
    e.Check_Button = e.Update_Box && update_checked;
    return e;
}

QString Flag_Picture(const QString& language_dir, const QString& name)
{
    // The language's own picture is tried first, then DefaultFlag.bmp. If neither is a file, the
    // result is empty.
    for (const QString& file : {name + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        const QFileInfo info(Join_Path(language_dir, file));
        if (info.isFile())
            return info.filePath();
    }
    return QString();
}

QString Language_Question(const QString& from, const QString& to)
{
    // The three message pieces are joined around the two names by plain concatenation.
    return Msg(Msg_Options_Change_Language) + from + Msg(Msg_Options_Change_Language_To) + to + Msg(Msg_Options_Change_Language_End);
}

} // namespace velota
