/*
 * Checks the handover report built from one project. A fixture writes broker settings, topics, a
 * sent-update record, and a client certificate with its key. Every output must show the listed
 * values and none of the secrets: HTML, PDF, the command line, and the main window's button.
 * Present and Absent give the two lists, and Expect_Values_And_No_Secret compares them after
 * removing all whitespace, so a value wrapped in the output still matches. One test checks that a
 * wrong file kind, an unreadable project or a missing project writes no report file.
 */
#include "app/handover_report.h"

#include "app/report_button.h"
#include "app/report_messages.h"
#include "lang/message_table.h"
#include "state/run_state.h"

#include "project/update_history.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/prompt_recorder.h"
#include "support/test_certs.h"

namespace velota {
namespace {

using namespace velota::testing;

// Everything a project can hold that the report shows, and five secrets.
struct Report_Project {
    QTemporaryDir dir;
    // Declared after dir, so the project folder lies inside the temporary one. The name, with its
    // space, is the same text the button test uses as project name.
    QString path = dir.filePath("Pump station");
    Test_Key key = Make_EC_Key();
    Test_Cert cert = Make_Cert(Cert_Spec(QStringLiteral("gateway-17.example")), key.get());
    // The key's PEM is made with the same text as the key password in ParGen.xml, so both must
    // stay out of the report.
    QByteArray key_pem = Pem(key.get(), "S3cret-keypass");

    Report_Project()
    {
        QDir().mkpath(path);
        Write_File(path + "/ParGen.xml",
            "<Par_Gen><MQTT_Server_URL>broker.example.net</MQTT_Server_URL><MQTT_Server_Port>8883</MQTT_Server_Port>"
            "<MQTT_Password>S3cret-mqtt</MQTT_Password><WiFi_PWD>S3cret-wifi</WiFi_PWD>"
            "<GSM_GPRS_PASSWORD>S3cret-gsm</GSM_GPRS_PASSWORD><GSM_GPRS_PIN>98761</GSM_GPRS_PIN>"
            "<GSM_GPRS_APN>apn.example</GSM_GPRS_APN><TLS_Enable>1</TLS_Enable>"
            "<TLS_Client_Auth_Certificate>" + Pem(cert.get()) + "</TLS_Client_Auth_Certificate>"
            "<TLS_Client_Auth_Key>" + key_pem + "</TLS_Client_Auth_Key>"
            "<TLS_Client_Auth_Key_Password>S3cret-keypass</TLS_Client_Auth_Key_Password></Par_Gen>");
        Write_File(path + "/MQTT_Set_Topic.xml",
            "<r><MQTT_Publish><row Topic='plant/boiler/temp' Retained='Y' QoS='1' Mnemonic='Boiler'/></MQTT_Publish>"
            "<MQTT_Subscribe><row Topic='plant/cmd/#' Retained='N' QoS='2' Mnemonic='Commands'/></MQTT_Subscribe></r>");
        Keep_Sent_Update(path, "1", "2", {QString(), QDateTime::currentDateTimeUtc(), "10.20.30.40", 2, false}, nullptr);
    }

    QString Fingerprint() const
    {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // SHA-256 of the certificate, as upper-case hex with colons, so bytes 0xAB 0x01 read
        // 'AB:01'.
        X509_digest(cert.get(), EVP_sha256(), md, &size);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(size)).toHex(':').toUpper());
    }

    // What must be in the report, and what never.
    QStringList Present() const
    {
        return {"Pump station", "broker.example.net", "8883", "apn.example", "plant/boiler/temp", "plant/cmd/#",
            "Boiler", "10.20.30.40", "gateway-17.example", Fingerprint(), "bank1.bin", "bank2.bin", "Bank 2:"};
    }
    QStringList Absent() const
    {
        QStringList secrets{"S3cret-mqtt", "S3cret-wifi", "S3cret-gsm", "98761", "S3cret-keypass"};
        // Any line of the key's body.
        secrets << QString::fromLatin1(key_pem.split('\n').value(1));
        return secrets;
    }
};

QString Without_Blanks(QString text)
{
    // Every whitespace character goes, so 'Pump station' is compared as 'Pumpstation', and a value
    // broken across lines or cells still matches.
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

void Expect_Values_And_No_Secret(const QString& text, const Report_Project& project)
{
    const QString flat = Without_Blanks(text);
    for (const QString& value : project.Present())
        EXPECT_TRUE(flat.contains(Without_Blanks(value))) << "missing: " << value.toStdString();
    for (const QString& secret : project.Absent())
        EXPECT_FALSE(flat.contains(Without_Blanks(secret))) << "secret shown: " << secret.toStdString();
}

TEST(Handover_Report, HtmlHoldsTheValuesAndNoSecret)
{
    Report_Project project;
    const QString out = project.dir.filePath("report.html");
    QString error;
    ASSERT_TRUE(Write_Report(project.path, out, &error)) << qPrintable(error);
    const QString html = QString::fromUtf8(Read_File(out));
    Expect_Values_And_No_Secret(html, project);
    // A text from the project cannot add markup.
    EXPECT_FALSE(html.contains("<row"));
}

TEST(Handover_Report, PdfTextHoldsTheValuesAndNoSecret)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    Report_Project project;
    const QString out = project.dir.filePath("report.pdf");
    QString error;
    ASSERT_TRUE(Write_Report(project.path, out, &error)) << qPrintable(error);
    // The file begins with the PDF header, not just any bytes.
    EXPECT_TRUE(Read_File(out).startsWith("%PDF-"));
    QProcess extract;
    // In content order: a cell wrapped over two lines reads as one text.
    extract.start(pdftotext, {QStringLiteral("-raw"), out, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(60000));
    ASSERT_EQ(extract.exitCode(), 0) << extract.readAllStandardError().constData();
    Expect_Values_And_No_Secret(QString::fromUtf8(extract.readAllStandardOutput()), project);
}

TEST(Handover_Report, RefusesAnUnknownKindOfFileAndAnUnreadableProject)
{
    Report_Project project;
    QString error;
    // A .txt name is refused and no file is left.
    EXPECT_FALSE(Write_Report(project.path, project.dir.filePath("report.txt"), &error));
    EXPECT_FALSE(QFile::exists(project.dir.filePath("report.txt")));
    // A truncated ParGen.xml makes the project unreadable, and the report is refused without a
    // file being left.
    Write_File(project.path + "/ParGen.xml", "<Par_Gen>");
    EXPECT_FALSE(Write_Report(project.path, project.dir.filePath("report.html"), &error));
    EXPECT_FALSE(QFile::exists(project.dir.filePath("report.html")));
    EXPECT_FALSE(Write_Report(project.dir.filePath("missing"), project.dir.filePath("report.html"), &error));
}

TEST(Handover_Report, CommandLineTakesTheLanguageFile)
{
    Report_Project project;
    const QString lng = project.dir.filePath("Test.lng");
    // The language file gives entry STR5384, which the report uses as its heading.
    Write_File(lng, "STR5384 =Rapporto di prova\r\n");
    const QString out = project.dir.filePath("r.html");
    QProcess run;
    // VELOTA_CLI is a macro holding the path of the command-line program.
    run.start(QStringLiteral(VELOTA_CLI), {QStringLiteral("report"), project.path, QStringLiteral("--out"), out,
                                              QStringLiteral("--language"), lng});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
    const QString html = QString::fromUtf8(Read_File(out));
    EXPECT_TRUE(html.contains("<h1>Rapporto di prova</h1>")) << html.left(400).toStdString();
    Expect_Values_And_No_Secret(html, project);
}

TEST(Handover_Report, TheButtonWritesWhereTheUserChoseAndSaysWhere)
{
    Report_Project project;
    Run_State state;
    state.Project_Name = QStringLiteral("Pump station");
    state.Project_Path = project.path;
    Prompt_Recorder prompts;
    QString suggested;
    const QString out = project.dir.filePath("handover.html");
    // The chooser gets the suggested path and returns the user's choice. Choosing .html over the
    // suggested .pdf shows the report's kind follows the chosen name.
    Write_Report_Of_Open_Project(nullptr, state, [&](const QString& s) {
        suggested = s;
        return out;
    });
    EXPECT_EQ(suggested, project.path + "/Pump station.pdf");
    EXPECT_EQ(prompts.texts, QStringList{Msg(Msg_Report_Written).arg(out)});
    Expect_Values_And_No_Secret(QString::fromUtf8(Read_File(out)), project);

    // Cancelled: nothing is written or said.
    prompts.texts.clear();
    Write_Report_Of_Open_Project(nullptr, state, [](const QString&) { return QString(); });
    EXPECT_TRUE(prompts.texts.isEmpty());
    // A name of another kind is refused with the reason.
    Write_Report_Of_Open_Project(nullptr, state, [&](const QString&) { return project.dir.filePath("r.txt"); });
    ASSERT_EQ(prompts.texts.size(), 1);
    // Filling the message with an empty reason leaves its fixed wording, so the check does not
    // depend on the reason given.
    EXPECT_TRUE(prompts.texts[0].startsWith(Msg(Msg_Report_Not_Written).arg(QString()))) << prompts.texts[0].toStdString();
}

} // namespace
} // namespace velota
