// The Italian translation shipped beside the tool.
#include "lang/builtin_messages.h"
#include "lang/message_table.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/files.h"

#include <set>

using namespace velota;

namespace {

const QString Italiano = QStringLiteral(VELOTA_LANGUAGE_SOURCE_DIR "/Italiano.lng");
const QString Unset = QStringLiteral("\x01unset");

} // namespace

TEST(Italiano, TranslatesEveryBuiltInEntryAndReadsBackWhole)
{
    const QString text = Decode_Language_File(velota::testing::Read_File(Italiano));
    ASSERT_FALSE(text.isEmpty());

    // The entry lines the file holds, by number; none twice.
    std::set<int> lines;
    const QRegularExpression entry(QStringLiteral("^STR(\\d+) ="));
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const auto m = entry.match(line);
        if (m.hasMatch())
            EXPECT_TRUE(lines.insert(m.captured(1).toInt()).second) << "twice: " << line.toStdString();
    }

    // Every entry the built-in table carries that a language file may replace.
    Message_Table table;
    std::set<int> built_in;
    for (std::size_t i = 0; i < Builtin_Message_Count; ++i)
        if (table.Overridable(Builtin_Messages[i].index))
            built_in.insert(Builtin_Messages[i].index);
    EXPECT_EQ(lines, built_in);

    // Read through the tool's own reader, every line lands.
    for (int i = 0; i < table.size(); ++i)
        table.set_text(i, Unset);
    ASSERT_TRUE(table.Apply_Language_File(Italiano));
    std::set<int> landed;
    for (int i = 0; i < table.size(); ++i)
        if (table.text(i) != Unset)
            landed.insert(i);
    EXPECT_EQ(landed, lines);

    // Blanks that join texts to values survive; accents come through whole.
    EXPECT_EQ(table.text(9), "Nessuna configurazione aperta ");
    EXPECT_EQ(table.text(317), " a ");
    EXPECT_EQ(table.text(305), "Pagina ");
    EXPECT_EQ(table.text(1100), QString::fromUtf8("Riga già utilizzata. Si desidera sovrascrivere i valori?"));
    EXPECT_EQ(table.text(1726), QString::fromUtf8("Descrizione del contatore M-Bus (definita nella sezione “M-Bus”)"));
    // A translation that loses or adds a placeholder would drop a value or
    // show "%1" to the user.
    const QRegularExpression placeholder(QStringLiteral("%\\d"));
    const auto placeholders = [&](const QString& text) {
        std::set<QString> found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found.insert(it.next().captured());
        return found;
    };
    for (int i : lines) {
        const QString english = Message_Table().text(i);
        EXPECT_EQ(english.startsWith(u' '), table.text(i).startsWith(u' ')) << i;
        EXPECT_EQ(english.endsWith(u' '), table.text(i).endsWith(u' ')) << i;
        EXPECT_EQ(placeholders(english), placeholders(table.text(i))) << i;
    }
}
