// check, the compile and the parameter editor's open-and-save tell the same
// story about generated ParGen.xml files.
#include "cli/commands.h"
#include "common/xml_file.h"
#include "image/compile_image.h"
#include "params/pargen_check.h"
#include "project/pargen_file.h"
#include "project/project_layout.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <random>

namespace velota {
namespace {

using Texts = std::map<PG_Key, QByteArray>;

// A file the editor saves for a project it would accept: every key, a broker
// address and a poll time.
Texts Passing_Texts()
{
    // Starts from a default record with only the broker address and poll time set, and takes each
    // key's text from Saved_Text; every generated case edits this baseline.
    ParGen p;
    p.MQTT_Server_URL = QStringLiteral("broker.local");
    p.NTP_Poll_Time = QStringLiteral("60");
    Texts texts;
    for (int i = 0; i < ParGen_Field_Count; ++i)
        texts[PG_Key(i)] = Saved_Text(p, PG_Key(i)).toUtf8();
    return texts;
}

// Ampersand is replaced first, so "a<b&c" becomes "a&lt;b&amp;c"; the other order would turn the
// new "&lt;" into "&amp;lt;".
QByteArray Escaped(const QByteArray& text)
{
    QByteArray out = text;
    out.replace('&', "&amp;").replace('<', "&lt;");
    return out;
}

// One case: the file bytes and a readable list of its edits, shown when an expectation fails.
struct Generated {
    QByteArray File;
    QString What;
};

class Generator {
public:
    // A fixed seed gives the same cases on every run, so a failing case number can be replayed.
    explicit Generator(uint32_t seed) : random_(seed) {}

    Generated Next()
    {
        Texts texts = Passing_Texts();
        QStringList what;
        QByteArray extra;
        // Zero to four edits land on random keys, and the later edit wins if a key repeats. Of ten
        // choices, one drops the key, one appends an unknown element and eight set a new value.
        const int edits = Pick(0, 4);
        for (int e = 0; e < edits; ++e) {
            const PG_Key key = PG_Key(Pick(0, ParGen_Field_Count - 1));
            const PG_Key_Info& info = Key_Info(key);
            const int choice = Pick(0, 9);
            if (choice == 0) {
                texts.erase(key);
                what << QStringLiteral("%1 missing").arg(info.Name);
                continue;
            }
            if (choice == 1) {
                extra += "<Unknown_Key>1</Unknown_Key>";
                what << QStringLiteral("an unknown element");
                continue;
            }
            const QByteArray value = Value_For(info);
            texts[key] = value;
            what << QStringLiteral("%1=\"%2\"").arg(info.Name, QString::fromUtf8(value));
        }
        // Now and then a key the editor checks only in some modes, so those
        // modes are reached too.
        if (Pick(0, 3) == 0)
            texts[PG_Key::WiFi_Type] = QByteArray::number(Pick(0, 2));
        if (Pick(0, 3) == 0)
            texts[PG_Key::WiFi_EN_DHCP] = "1";

        QByteArray file;
        switch (Pick(0, 3)) {
        case 0: file += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; what << QStringLiteral("declaration"); break;
        case 1: file += "<!-- written by a script -->"; what << QStringLiteral("comment"); break;
        default: break;
        }
        file += "<Par_Gen>";
        // The map yields keys in PG_Key order; dropped keys are absent, and unknown elements
        // follow the known ones.
        for (const auto& [key, value] : texts)
            file += QByteArray("<") + Key_Name(key) + '>' + Escaped(value) + "</" + Key_Name(key) + '>';
        file += extra + "</Par_Gen>";
        return {file, what.join(QStringLiteral(", "))};
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    QByteArray Value_For(const PG_Key_Info& info)
    {
        const QByteArray odd[] = {"", " ", "abc", "-1", "01", " 7", "7 ", "$1F", "0x10", "2147483648", "true"};
        // One value in three is an odd text, tried on every kind of key.
        if (Pick(0, 2) == 0)
            return odd[Pick(0, int(std::size(odd)) - 1)];
        switch (info.Kind) {
        case PG_Kind::SWITCH:
        case PG_Kind::NUM_SWITCH:
            return QByteArray::number(Pick(0, 1));
        case PG_Kind::INDEX:
            // Inclusive range: with Entries 3 this yields -1, 0, 1, 2 or 3.
            return QByteArray::number(Pick(-1, info.Entries));
        case PG_Kind::ENTRY:
            return Pick(0, 1) ? QByteArray("chap") : QByteArray("PAP or CHAP");
        case PG_Kind::TEXT:
            break;
        }
        // Only TEXT leaves the switch, and it gets a word unless the compile takes it as a number.
        if (info.Compile != PG_Compile::NUMBER)
            return Pick(0, 1) ? QByteArray("text") : QByteArray("b");
        // A number: inside its field, at its edges or just past them.
        const int64_t edges[] = {0, info.Image, info.Image + 1, -1, 10000, 65535, 65536, 256, 255};
        if (Pick(0, 1))
            return QByteArray::number(qlonglong(edges[Pick(0, int(std::size(edges)) - 1)]));
        // Otherwise the value is 0 to info.Image, capped at 100000 before the cast to int; an
        // Image of 4000000 picks from 0 to 100000.
        return QByteArray::number(Pick(0, int(std::min<int64_t>(info.Image, 100000))));
    }

    std::mt19937 random_;
};

// Only the ParGen source is set, so the compile sees this file alongside default-constructed other
// sources.
Compile_Result Compile_ParGen(const QByteArray& file)
{
    Project_Sources sources;
    sources.ParGen = file;
    return Compile_Image(std::move(sources));
}

TEST(ParGen_Agreement, CheckCompileAndEditorTellTheSameStory)
{
    QTemporaryDir project;
    ASSERT_TRUE(project.isValid());
    const Project_Layout layout(project.path());
    Generator generator(20240517);
    int both_passed = 0;
    for (int n = 0; n < 300; ++n) {
        const Generated g = generator.Next();
        {
            // The file is rewritten in place each round, and the inner scope closes it so its
            // bytes are written before check reads them.
            QFile f(layout.ParGen_File());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(g.File);
        }
        const std::string what = "case " + std::to_string(n) + ": " + g.What.toStdString();

        testing::internal::CaptureStdout();
        const int exit_code = cli::Run_Check({project.path()});
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        // Only a warning line naming this file's path counts.
        const bool warned = out.contains(QStringLiteral("warning: ") + layout.ParGen_File());

        // The editor opens the file from disk as check did, while the compile gets the same bytes
        // directly.
        const ParGen opened = Read_ParGen(layout.ParGen_File());
        const int editor = Controllo_Dati(opened);
        const Compile_Result compiled = Compile_ParGen(g.File);

        // An editor refusal or a compile failure must make check exit 1, and a check exit of 0
        // needs a successful compile.
        if (editor != 0)
            EXPECT_EQ(exit_code, 1) << what;
        if (!compiled.Ok())
            EXPECT_EQ(exit_code, 1) << what << "\n" << compiled.Error.toStdString();
        if (exit_code == 0)
            EXPECT_TRUE(compiled.Ok()) << what;
        // Only files that both the editor and the compile accept go on to the save round trip.
        if (editor != 0 || !compiled.Ok())
            continue;
        ++both_passed;

        // Open and save through the editor's model: the same record back,
        // and the same banks unless check warned.
        const QByteArray saved = ParGen_Document(opened);
        EXPECT_EQ(Read_ParGen_Bytes(saved, QStringLiteral("saved")), opened) << what;
        const Compile_Result recompiled = Compile_ParGen(saved);
        ASSERT_TRUE(recompiled.Ok()) << what << "\n" << recompiled.Error.toStdString();
        // A warning allows saving to change the compiled banks, so banks are compared only when
        // there was no warning.
        if (!warned) {
            EXPECT_EQ(recompiled.Images.Bank1, compiled.Images.Bank1) << what << "\n" << out.toStdString();
            EXPECT_EQ(recompiled.Images.Bank2, compiled.Images.Bank2) << what << "\n" << out.toStdString();
        }
    }
    // The generator must reach projects that pass, or the last part is idle.
    EXPECT_GT(both_passed, 50);
}

} // namespace
} // namespace velota
