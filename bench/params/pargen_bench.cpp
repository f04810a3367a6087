// Opening the parameter editor: create the window, fill it from a full
// ParGen.xml and run the first layout pass, beside the same for a project
// without the file.

#include "state/run_state.h"
#include "params/tfpargen.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace velota {
namespace {

// The same shape as the maximal project's PEM blocks but with LF endings: 40 lines give 40 × 65 =
// 2600 body characters.
QString Pem(const char* kind, int lines)
{
    QString text = QStringLiteral("-----BEGIN %1-----\n").arg(QLatin1String(kind));
    for (int i = 0; i < lines; ++i)
        text += QString(64, QLatin1Char('A' + i % 26)) + QLatin1Char('\n');
    return text + QStringLiteral("-----END %1-----\n").arg(QLatin1String(kind));
}

// Every switch on, every text filled, certificates and key of a few KB.
ParGen Full_Record()
{
    // Default-constructed, so every field not set below keeps its default value.
    ParGen p;
    p.Select_Device = 1;
    p.Eth_Conn_Device_Name = QStringLiteral("gateway-line-7");
    p.Eth_Conn_Enable_DNS = true;
    p.MQTT_Server_URL = QStringLiteral("broker.plant.example.com");
    p.MQTT_Client_ID = QStringLiteral("gateway-line-7");
    p.MQTT_Keep_Alive = QStringLiteral("60");
    p.MQTT_WillFlag = true;
    p.MQTT_Will_Topic_Name = QStringLiteral("plant/line7/status");
    p.MQTT_Will_Message = QStringLiteral("offline");
    p.MQTT_PublishTopicConnection = true;
    p.MQTT_Connection_Topic_Name = QStringLiteral("plant/line7/status");
    p.MQTT_Connection_Message = QStringLiteral("online");
    p.MQTT_Username = QStringLiteral("line7");
    p.MQTT_Password = QStringLiteral("a long and secret password");
    p.Ethernet_EN_GAT = true;
    p.WiFi_Type = 1;
    p.WiFi_EN_Gateway = true;
    p.WiFi_IP2_EN_Gateway = true;
    p.WiFi_SSID = QStringLiteral("plant-floor");
    p.WiFi_PWD = QStringLiteral("wifi-secret");
    p.TLS_Enable = true;
    p.TLS_En_Server_Auth = true;
    p.TLS_Server_Auth_Certificate = Pem("CERTIFICATE", 40);
    p.TLS_En_Client_Auth = true;
    p.TLS_Client_Auth_Certificate = Pem("CERTIFICATE", 40);
    p.TLS_Client_Auth_Key = Pem("PRIVATE KEY", 26);
    p.TLS_Client_Auth_Key_Password = QStringLiteral("key-secret");
    p.NTP_Server_URL = QStringLiteral("pool.ntp.example.org");
    p.NTP_Poll_Time = QStringLiteral("3600");
    p.GSM_GPRS_PIN = QStringLiteral("1234");
    p.GSM_GPRS_APN = QStringLiteral("internet.example");
    return p;
}

// Sets up the project folder once, untimed, then each iteration builds an editor and fills it from
// that folder. With with_file false no ParGen.xml is written and the fill runs against a missing
// file, so the pair separates the cost of reading a full file from that of building the window.
void Open_Editor(benchmark::State& run, bool with_file)
{
    QTemporaryDir dir;
    Run_State state;
    state.Project_Path = dir.path();
    // Fills state.Files from the project path set just above; the write below uses the ParGen path
    // it gives.
    Set_Files(state);
    // The skip happens before the loop, so no iteration is timed when the file cannot be written.
    if (with_file && !Write_ParGen(state.Files.ParGen_File, Full_Record())) {
        run.SkipWithError("cannot write ParGen.xml");
        return;
    }
    for (auto _ : run) {
        // A new editor each iteration, so every pass pays construction; it is destroyed at the end
        // of the iteration, inside the timed region.
        TFParGen editor(state);
        benchmark::DoNotOptimize(editor.Fill_From_File());
    }
}

void BM_Open_Editor_Full_File(benchmark::State& run)
{
    Open_Editor(run, true);
}
BENCHMARK(BM_Open_Editor_Full_File)->Unit(benchmark::kMillisecond);

void BM_Open_Editor_No_File(benchmark::State& run)
{
    Open_Editor(run, false);
}
BENCHMARK(BM_Open_Editor_No_File)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velota

int main(int argc, char** argv)
{
    // Widgets need a platform plugin; offscreen lets the benchmark run without a display, and a
    // QT_QPA_PLATFORM already set is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before any widget is built, and it lives until main
    // returns.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An unknown command-line option ends the run with exit code 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
