// Compile_Image on a maximal project against reading the same two files,
// checking them (expat) and parsing them (pugixml) and nothing else, and
// `velota-cli compile` against `velota-cli --help`.

#include "common/read_file.h"
#include "common/xml_escape.h"
#include "common/xml_file.h"
#include "image/bank_files.h"
#include "image/compile_image.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velota {
namespace {

QByteArray Element(const char* name, const QString& value)
{
    QByteArray out = QByteArray("<") + name + ">";
    Append_Xml_Escaped(out, value, false);
    return out + "</" + name + ">";
}

QString Pem(const char* kind, int lines)
{
    QString text = QStringLiteral("-----BEGIN %1-----\r\n").arg(QLatin1String(kind));
    for (int i = 0; i < lines; ++i)
        text += QString(64, QLatin1Char('A' + i % 26)) + QStringLiteral("\r\n");
    return text + QStringLiteral("-----END %1-----\r\n").arg(QLatin1String(kind));
}

QString Long_Template(int row)
{
    QString t = QStringLiteral("{\r\n  \"device\": \"gw-%1\",\r\n").arg(row);
    for (int i = 0; i < 8; ++i)
        t += QStringLiteral("  \"field_%1\": \"$VALUE$\",\r\n").arg(i);
    return t + QStringLiteral("  \"ts\": \"$TIME$\"\r\n}");
}

// 50 publish and 50 subscribe rows with long templates, certificates and key
// of a few KB each.
struct Maximal_Project {
    QTemporaryDir dir;
    Project_Files files;

    Maximal_Project()
    {
        files = {dir.filePath(QStringLiteral("ParGen.xml")), dir.filePath(QStringLiteral("MQTT_Set_Topic.xml"))};
        QByteArray pargen = "<Par_Gen>";
        pargen += Element("Eth_Conn_Device_Name", QStringLiteral("gateway-line-7"));
        pargen += Element("Eth_Conn_Enable_DNS", QStringLiteral("1"));
        pargen += Element("MQTT_Server_URL", QStringLiteral("broker.plant.example.com"));
        pargen += Element("MQTT_Client_ID", QStringLiteral("gateway-line-7"));
        pargen += Element("MQTT_Username", QStringLiteral("line7"));
        pargen += Element("MQTT_Password", QStringLiteral("a long password"));
        pargen += Element("MQTT_Will_Topic_Name", QStringLiteral("plant/line7/status"));
        pargen += Element("MQTT_Will_Message", QStringLiteral("offline"));
        pargen += Element("WiFi_Type", QStringLiteral("1"));
        pargen += Element("WiFi_SSID", QStringLiteral("plant-net"));
        pargen += Element("TLS_Enable", QStringLiteral("1"));
        pargen += Element("TLS_Server_Auth_Certificate", Pem("CERTIFICATE", 40));
        pargen += Element("TLS_Client_Auth_Certificate", Pem("CERTIFICATE", 40));
        pargen += Element("TLS_Client_Auth_Key", Pem("PRIVATE KEY", 50));
        pargen += Element("NTP_Server_URL", QStringLiteral("pool.ntp.org"));
        pargen += Element("GSM_GPRS_APN", QStringLiteral("internet"));
        pargen += "</Par_Gen>";

        QByteArray topics = "<MQTT_Set_Topic><MQTT_Publish>";
        for (int i = 1; i <= 50; ++i) {
            topics += "<row Topic=\"plant/line7/sensor/" + QByteArray::number(i) + "\" Retained=\"Y\" QoS=\"1\" IPAddress=\"192.168.0."
                + QByteArray::number(i) + "\" InputTemplate=\"";
            Append_Xml_Escaped(topics, Long_Template(i), true);
            topics += "\" Template=\"";
            Append_Xml_Escaped(topics, Long_Template(i + 100), true);
            topics += "\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"1000\" Mnemonic=\"Sensor " + QByteArray::number(i) + "\"/>";
        }
        topics += "</MQTT_Publish><MQTT_Subscribe>";
        for (int i = 1; i <= 50; ++i) {
            topics += "<row Topic=\"plant/line7/cmd/" + QByteArray::number(i) + "\" Retained=\"N\" QoS=\"2\" IPAddress=\"10.0.0."
                + QByteArray::number(i) + "\" Port=\"502\" EthType=\"UDP\" InputTemplate=\"";
            Append_Xml_Escaped(topics, Long_Template(i + 200), true);
            topics += "\" Template=\"";
            Append_Xml_Escaped(topics, Long_Template(i + 300), true);
            topics += "\" Mnemonic=\"Command " + QByteArray::number(i) + "\"/>";
        }
        topics += "</MQTT_Subscribe></MQTT_Set_Topic>";

        for (const auto& [path, bytes] : {std::pair{files.ParGen_File, pargen}, std::pair{files.Topic_File, topics}}) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                std::abort();
        }
    }
};

Maximal_Project& Project()
{
    static Maximal_Project project;
    return project;
}

void BM_Compile_Image(benchmark::State& state)
{
    const Project_Files& files = Project().files;
    for (auto _ : state) {
        Compile_Result r = Compile_Image(files);
        if (!r.Ok())
            state.SkipWithError("compile failed");
        benchmark::DoNotOptimize(r.Images.Bank2.data());
    }
    const Compile_Result r = Compile_Image(files);
    state.counters["bank2_bytes"] = double(r.Images.Bank2.size());
}
BENCHMARK(BM_Compile_Image);

// The baseline: what any reader of the two files must do, nothing else:
// read them, make the conforming check and parse them in place.
void BM_Check_And_Parse_Only(benchmark::State& state)
{
    const Project_Files& files = Project().files;
    for (auto _ : state) {
        for (const QString& path : {files.ParGen_File, files.Topic_File}) {
            File_Read read = Read_Regular_File(path, Max_Project_File_Size);
            if (!read.Ok() || !Check_Well_Formed(read.Bytes, path, nullptr))
                state.SkipWithError("cannot read");
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer_inplace(read.Bytes.data(), size_t(read.Bytes.size())));
        }
    }
}
BENCHMARK(BM_Check_And_Parse_Only);

int Run_Cli(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string program = VELOTA_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Cli_Compile(benchmark::State& state)
{
    Maximal_Project& p = Project();
    const std::string dir = p.dir.path().toStdString();
    const std::string out = p.dir.filePath(QStringLiteral("out")).toStdString();
    for (auto _ : state) {
        if (Run_Cli({"compile", dir, "--out", out}) != 0)
            state.SkipWithError("velota-cli compile failed");
    }
}
BENCHMARK(BM_Cli_Compile)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Cli_Help(benchmark::State& state)
{
    for (auto _ : state) {
        if (Run_Cli({"--help"}) != 0)
            state.SkipWithError("velota-cli --help failed");
    }
}
BENCHMARK(BM_Cli_Help)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velota

BENCHMARK_MAIN();
