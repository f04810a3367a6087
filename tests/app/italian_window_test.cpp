// With Italian chosen, no window shows a text of its English run: every
// caption, hint, header, list entry and message comes from the table. The
// same tour through every window runs once in English and once in Italian,
// and each text is compared with the one at the same place in English.
#include "app/tfvelotafirmware.h"
#include "lang/message_table.h"
#include "params/collapsible_panel.h"
#include "params/tfbroker_test.h"
#include "project/topic_schema.h"
#include "state/run_state.h"
#include "topics/tfmqtt_set_topic.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/modal.h"
#include "support/prompt_recorder.h"
#include "support/test_certs.h"
#include "support/widgets.h"

using namespace velota;
using velota::testing::Click_Named;
using velota::testing::Prompt_Recorder;
using velota::testing::When_Modal_Opens;
using velota::testing::Write_File;

namespace {

// Texts that read the same in Italian, on purpose.
bool Same_In_Every_Language(const QString& text)
{
    static const QStringList kept = {
        // The one button caption Italian takes over as it is.
        QStringLiteral("OK"),
        // Names of protocols, networks and MQTT terms, which Italian
        // installers use in English.
        QStringLiteral("MQTT"), QStringLiteral("MQTT Publish"), QStringLiteral("MQTT Subscribe"), QStringLiteral("Ethernet"),
        QStringLiteral("Wi-Fi"), QStringLiteral("TLS (Transport Layer Security)"),
        QStringLiteral("NTP (Network Time Protocol)"), QStringLiteral("GSM / GPRS / LTE"), QStringLiteral("SSID"),
        QStringLiteral("PIN"), QStringLiteral("APN"), QStringLiteral("WPA"), QStringLiteral("WPA2"), QStringLiteral("WEP"),
        QStringLiteral("Access Point"), QStringLiteral("Topic"), QStringLiteral("QoS"), QStringLiteral("Retained"),
        QStringLiteral("Clean Session"), QStringLiteral("Will Flag"), QStringLiteral("QoS Will"),
        QStringLiteral("Password"), QStringLiteral("Gateway"), QStringLiteral("Firmware"),
        // The grids' row-number column.
        QStringLiteral("N"),
        // The mobile authentication types: ParGen.xml stores the entry as
        // shown, and the compile reads these words.
        QStringLiteral("None"), QStringLiteral("PAP"), QStringLiteral("CHAP"), QStringLiteral("PAP or CHAP"),
        // The product, its maker and the language names.
        Window_Title, Product_Description, QStringLiteral("Software Velota "), QStringLiteral("English"),
        QStringLiteral("Italiano")};
    // Numbers and addresses hold no word; nor do the product's codes
    // ("CF4821") and the template keywords ("$TIME$").
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2}"));
    static const QRegularExpression no_word(QStringLiteral("^((www\\.|[a-z]+://)\\S+|[A-Z]{2}\\d{4}|\\$[A-Z_]+\\$)$"));
    // A panel's caption is numbered ("3. MQTT").
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\. "));
    const QString bare = QString(text).remove(numbered);
    return kept.contains(bare) || !word.match(bare).hasMatch() || no_word.match(bare).hasMatch();
}

QString Plain(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Where a widget sits in its window: its name, or its class and place among
// its siblings of that class.
QString Place(const QWidget* w, const QWidget* top)
{
    QStringList parts;
    for (const QObject* o = w; o && o != top; o = o->parent()) {
        QString part = o->objectName();
        if (part.isEmpty()) {
            part = QLatin1String(o->metaObject()->className());
            int index = 0;
            if (o->parent())
                for (const QObject* sibling : o->parent()->children()) {
                    if (sibling == o)
                        break;
                    if (sibling->metaObject() == o->metaObject() && sibling->objectName().isEmpty())
                        ++index;
                }
            part += QLatin1Char('#') + QString::number(index);
        }
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

// Every text a user sees on the window now, by its place.
using Texts = QMap<QString, QString>;

void Collect(QWidget* top, Texts& out)
{
    const QString window = top->objectName();
    const auto put = [&](const QString& key, const QString& text) {
        if (!text.trimmed().isEmpty())
            out[window + QLatin1Char(':') + key] = text;
    };
    put(QStringLiteral("title"), top->windowTitle());
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Dialogs the window owns are toured on their own.
        if (w->window() != top || !w->isVisibleTo(top))
            continue;
        const QString at = Place(w, top);
        put(at + QStringLiteral(":tip"), w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            put(at, Plain(label->text()));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            put(at, button->text());
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            put(at + QStringLiteral(":placeholder"), line->placeholderText());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            put(at, group->title());
        if (auto* list = qobject_cast<QComboBox*>(w); list && !list->isEditable())
            for (int i = 0; i < list->count(); ++i)
                put(at + QStringLiteral(":item%1").arg(i), list->itemText(i));
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                put(at + QStringLiteral(":tab%1").arg(i), tabs->tabText(i));
        // The cells of the preview and the keyword list are the program's
        // words; the topic grids' cells are the user's.
        if (auto* cells = qobject_cast<QTableWidget*>(w))
            for (int row = 0; row < cells->rowCount(); ++row)
                for (int c = 0; c < cells->columnCount(); ++c)
                    if (const QTableWidgetItem* item = cells->item(row, c))
                        put(at + QStringLiteral(":cell%1/%2").arg(row).arg(c), item->text());
        if (auto* table = qobject_cast<QTableView*>(w); table && table->model())
            for (int c = 0; c < table->model()->columnCount(); ++c) {
                if (table->isColumnHidden(c))
                    continue;
                for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                    put(at + QStringLiteral(":header%1/%2").arg(c).arg(role),
                        table->model()->headerData(c, Qt::Horizontal, role).toString());
            }
    }
}

// The next modal dialog, if it is the one expected: step runs on it, then it
// is closed without its own Cancel (which may ask).
void On_Modal(const char* expected, std::function<void(QDialog*)> step)
{
    When_Modal_Opens([expected, step](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog || dialog->objectName() != QLatin1String(expected)) {
            ADD_FAILURE() << expected << " did not open";
            return;
        }
        step(dialog);
        if (dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
    });
}

void Set_Line(QWidget* top, const char* name, const QString& text)
{
    if (auto* line = velota::testing::Named<QLineEdit>(top, QLatin1String(name)))
        line->setText(text);
}

// Opens every window and dialog of a workspace whose settings name the
// language, and the prompts reachable on the way; returns what they showed.
struct Tour_Result {
    Texts Shown;
    QStringList Prompts;
};

Tour_Result Tour(const QString& language)
{
    QTemporaryDir dir;
    // A project named without words, so its name is no text to compare.
    QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/7/bin"));
    QDir(dir.path()).mkpath(QStringLiteral("LANGUAGE"));
    QFile::copy(QStringLiteral(VELOTA_LANGUAGE_SOURCE_DIR "/Italiano.lng"), dir.filePath(QStringLiteral("LANGUAGE/Italiano.lng")));
    Write_File(dir.filePath(QStringLiteral("Velota.xml")),
        QStringLiteral("<Conf_Settings><lastproj><projectname>7</projectname></lastproj>"
                       "<lastlang><language>%1</language></lastlang></Conf_Settings>")
            .arg(language)
            .toUtf8());

    Tour_Result r;
    Prompt_Recorder prompts;
    {
        TFVelotaFirmWare window(dir.path());
        window.show();
        Collect(&window, r.Shown);

        On_Modal("TFNew_Project", [&](QDialog* d) {
            Collect(d, r.Shown);
            Click_Named(d, "Btn_OK"); // no name: refused
        });
        Click_Named(window, "Btn_New");

        On_Modal("TFOpenConf", [&](QDialog* d) { Collect(d, r.Shown); });
        Click_Named(window, "Btn_Open");

        On_Modal("TFSoftOptions", [&](QDialog* d) {
            auto* pages = d->findChild<QTabWidget*>();
            for (int i = 0; pages && i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                Collect(d, r.Shown);
            }
        });
        Click_Named(window, "Btn_Options");

        On_Modal("TFAbout", [&](QDialog* d) { Collect(d, r.Shown); });
        Click_Named(window, "Btn_Information");

        On_Modal("TFParGen", [&](QDialog* d) {
            for (Collapsible_Panel* panel : d->findChildren<Collapsible_Panel*>())
                panel->Set_Expanded(true);
            // Every uplink and both Wi-Fi modes show rows of their own.
            auto* uplink = d->findChild<QComboBox*>(QStringLiteral("CB_Select_Device"));
            auto* wifi = d->findChild<QComboBox*>(QStringLiteral("CB_WiFi_Type"));
            for (int u = 0; uplink && u < uplink->count(); ++u) {
                uplink->setCurrentIndex(u);
                for (int t = 0; wifi && t < wifi->count(); ++t) {
                    wifi->setCurrentIndex(t);
                    for (Collapsible_Panel* panel : d->findChildren<Collapsible_Panel*>())
                        panel->Set_Expanded(true);
                    Collect(d, r.Shown);
                }
            }
            uplink->setCurrentIndex(0);
            // TLS on, with a certificate to sum up and a key that does not match it.
            for (const char* box : {"CB_TLS_Enable", "CB_TLS_En_Server_Auth", "CB_TLS_En_Client_Auth"})
                if (auto* check = d->findChild<QCheckBox*>(QLatin1String(box)))
                    check->setChecked(true);
            auto key = velota::testing::Make_EC_Key();
            auto cert = velota::testing::Make_Cert(velota::testing::Cert_Spec(QStringLiteral("broker")), key.get());
            auto other = velota::testing::Make_EC_Key();
            d->findChild<QPlainTextEdit*>(QStringLiteral("RE_TLS_Server_Auth_Certificate"))
                ->setPlainText(QString::fromLatin1(velota::testing::Pem(cert.get())));
            d->findChild<QPlainTextEdit*>(QStringLiteral("RE_TLS_Client_Auth_Certificate"))
                ->setPlainText(QString::fromLatin1(velota::testing::Pem(cert.get())));
            d->findChild<QPlainTextEdit*>(QStringLiteral("RE_TLS_Client_Auth_Key"))
                ->setPlainText(QString::fromLatin1(velota::testing::Pem(other.get())));
            for (Collapsible_Panel* panel : d->findChildren<Collapsible_Panel*>())
                panel->Set_Expanded(true);
            Collect(d, r.Shown);
            for (const char* box : {"CB_TLS_Enable", "CB_TLS_En_Server_Auth", "CB_TLS_En_Client_Auth"})
                if (auto* check = d->findChild<QCheckBox*>(QLatin1String(box)))
                    check->setChecked(false);

            // The broker test, against a port where nothing listens.
            Set_Line(d, "E_MQTT_Server_URL", QStringLiteral("127.0.0.1"));
            Set_Line(d, "E_MQTT_Server_Port", QStringLiteral("1"));
            Set_Line(d, "E_MQTT_Client_ID", QStringLiteral("gw"));
            On_Modal("TFBroker_Test", [&](QDialog* test) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<TFBroker_Test*>(test)->Finished(); }, 10000));
                Collect(test, r.Shown);
            });
            Click_Named(d, "Btn_Test_Connection");

            // A refused OK, then a good one, so the update can compile.
            Set_Line(d, "E_Ethernet_IP1", QStringLiteral("300"));
            Click_Named(d, "Btn_OK");
            Set_Line(d, "E_Ethernet_IP1", QStringLiteral("192"));
            Click_Named(d, "Btn_OK");
        });
        Click_Named(window, "Btn_Set_Communication");

        On_Modal("TFMQTT_Set_Topic", [&](QDialog* d) {
            auto* editor = static_cast<TFMQTT_Set_Topic*>(d);
            auto* pages = d->findChild<QTabWidget*>(QStringLiteral("PC_Topics"));
            for (int i = pages->count() - 1; i >= 0; --i) {
                pages->setCurrentIndex(i);
                Collect(d, r.Shown);
            }
            Click_Named(d, "Btn_Delete_Row"); // asks, and is answered No

            On_Modal("TFTopicTemplate", [&](QDialog* t) { Collect(t, r.Shown); });
            editor->Show_Form_Topic(editor->ACG_Pub, 1, int(Publish_Attribute::Template) + 1);

            // Export, then import the file with one row more, through the preview.
            const QString sheets = dir.filePath(QStringLiteral("sheets"));
            QDir().mkpath(sheets);
            editor->Choose_Export_Folder = [sheets] { return sheets; };
            Click_Named(d, "Btn_Export");
            const QString csv = sheets + QStringLiteral("/MQTT_Publish.csv");
            QFile file(csv);
            if (file.open(QIODevice::Append))
                file.write("\"c\",\"N\",\"0\",,,,\"1.2.3.6\",,,,,,,,\"m c\"\r\n\"\",\"N\",\"0\",,,,,,,,,,,,\"x\"\r\n");
            file.close();
            editor->Choose_Import_File = [csv] { return csv; };
            On_Modal("TFTopicImport", [&](QDialog* preview) { Collect(preview, r.Shown); });
            Click_Named(d, "Btn_Import");
        });
        Click_Named(window, "Btn_MQTT_Set_Topic");

        On_Modal("TFBoot", [&](QDialog* d) {
            Collect(d, r.Shown);
            Set_Line(d, "E_IP1", QStringLiteral("999"));
            Click_Named(d, "Btn_Execute"); // a bad address is refused
        });
        Click_Named(window, "Btn_Update_Device");
    }
    r.Prompts = prompts.texts;
    return r;
}

} // namespace

TEST(Italian, NoWindowShowsItsEnglishTexts)
{
    const Tour_Result english = Tour(QStringLiteral("English"));
    ASSERT_EQ(Msg(0), QStringLiteral("Begin"));
    const Tour_Result italian = Tour(QStringLiteral("Italiano"));
    ASSERT_NE(Msg(0), QStringLiteral("Begin")) << "Italian was not loaded";
    Load_Language(Messages(), QString(), QStringLiteral("English"));

    // Each window was reached, and the tours went the same way.
    for (const char* window :
        {"TFVelotaFirmWare", "TFNew_Project", "TFOpenConf", "TFSoftOptions", "TFAbout", "TFParGen", "TFBroker_Test",
            "TFMQTT_Set_Topic", "TFTopicTemplate", "TFTopicImport", "TFBoot"}) {
        const QString prefix = QLatin1String(window) + QLatin1Char(':');
        EXPECT_TRUE(std::any_of(english.Shown.keyBegin(), english.Shown.keyEnd(),
            [&](const QString& k) { return k.startsWith(prefix); }))
            << window;
    }
    EXPECT_EQ(english.Shown.keys(), italian.Shown.keys());
    ASSERT_EQ(english.Prompts.size(), italian.Prompts.size()) << english.Prompts.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(english.Prompts.size(), 4);

    QStringList untranslated;
    for (auto it = italian.Shown.cbegin(); it != italian.Shown.cend(); ++it)
        if (english.Shown.value(it.key()) == it.value() && !Same_In_Every_Language(it.value()))
            untranslated << it.key() + QStringLiteral(" = \"") + it.value() + QLatin1Char('"');
    for (qsizetype i = 0; i < italian.Prompts.size(); ++i)
        if (english.Prompts[i] == italian.Prompts[i] && !Same_In_Every_Language(italian.Prompts[i]))
            untranslated << QStringLiteral("prompt %1 = \"%2\"").arg(i).arg(italian.Prompts[i]);
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QLatin1Char('\n')).toStdString();
}
