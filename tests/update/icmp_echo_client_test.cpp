/*
 * Tests Icmp_Echo_Client, which sends ICMP echo requests over a datagram or a raw socket. The
 * first tests check the bytes Build_Echo_Request produces and that an unusable address text is
 * refused before any socket is chosen. The others run Ping_Check::Send_Ping for real against
 * 127.0.0.1. This happens once in this process for each Allow setting, and in forked children that
 * enter a network namespace of their own, where they may set ping_group_range and capabilities. A
 * child reports by exit code; 77 means the system refused the setup, and the parent then skips
 * instead of failing.
 */
#include "update/icmp_echo_client.h"
#include "update/reachability.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velota;

TEST(Icmp_Echo_Client, Request_Is_A_Well_Formed_Echo_Carrying_The_Address)
{
    const QByteArray address = "127.0.0.1";
    // Identifier 0x1234 and sequence 0x0102 are written big-endian at offsets 4 and 6 after type
    // 8, code 0. The address text starts at offset 12 and is padded with zeros to 1024 bytes, so
    // the request is 12 + 1024 = 1036 bytes.
    const QByteArray packet = Build_Echo_Request(0x1234, 0x0102, 0xA1B2C3D4u, address);
    ASSERT_EQ(packet.size(), 1036);
    const auto* p = reinterpret_cast<const unsigned char*>(packet.constData());
    EXPECT_EQ(p[0], 8);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ((p[4] << 8) | p[5], 0x1234);
    EXPECT_EQ((p[6] << 8) | p[7], 0x0102);
    // Summed over a message whose checksum field is correct, the Internet checksum comes out 0, so
    // this holds only if the field was computed over all 1036 bytes.
    EXPECT_EQ(Internet_Checksum(p, size_t(packet.size())), 0) << "checksum must cover the whole message";
    EXPECT_EQ(packet.mid(12, address.size()), address);
    EXPECT_EQ(packet.mid(12 + address.size()), QByteArray(1024 - address.size(), '\0'));
}

TEST(Icmp_Echo_Client, Unusable_Addresses_Are_Refused_Before_Anything_Is_Sent)
{
    // Each text is unusable: the client must refuse it without opening a socket, leaving Kind at
    // None, and must then refuse to send.
    for (const char* text : {"192.168..205", "1.2.3.256", "1.2.3", "a.b.c.d", "1.2.3.4.5", ""}) {
        SCOPED_TRACE(text);
        Icmp_Echo_Client client;
        EXPECT_FALSE(client.Set_Target(QString::fromLatin1(text)));
        EXPECT_EQ(client.Kind(), Icmp_Socket_Kind::None);
        EXPECT_FALSE(client.Send_Request());
    }
}

// Real echo against the loopback address, once per socket kind the system
// lets this process open.
TEST(Icmp_Echo_Client, Loopback_Answers_Twice)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    int checked = 0;
    // Each Allow value limits which socket kinds the client may open. A kind the system forbids
    // leaves Kind at None, and the check must then fail with ping_res 0.
    for (auto allow : {Icmp_Echo_Client::Allow::Datagram_Only, Icmp_Echo_Client::Allow::Raw_Only,
             Icmp_Echo_Client::Allow::Both}) {
        Icmp_Echo_Client client(allow);
        Ping_Check check;
        const bool reachable = check.Send_Ping(client, QStringLiteral("127.0.0.1"), Real_Ping_Environment());
        if (client.Kind() == Icmp_Socket_Kind::None) {
            EXPECT_FALSE(reachable);
            EXPECT_EQ(check.ping_res, 0);
            continue;
        }
        SCOPED_TRACE(client.Kind() == Icmp_Socket_Kind::Raw ? "raw" : "datagram");
        ++checked;
        EXPECT_TRUE(reachable);
        EXPECT_EQ(check.ping_res, 1);
        // An answering loopback ends the check after two tries.
        EXPECT_EQ(check.Tries(), 2);
    }
    // The test is skipped only when no setting got a socket; every kind that opened had to reach
    // the loopback.
    if (checked == 0)
        GTEST_SKIP() << "this system lets the test open no ICMP socket";
}

// The unprivileged datagram kind, where the kernel owns the identifier and
// strips the IP header, checked in a network namespace of the test's own in
// which that kind is allowed; the loopback there is a fresh one.
TEST(Icmp_Echo_Client, Datagram_Socket_Works_Where_The_System_Allows_It)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Everything from here runs in the child; a refused namespace exits 77 so the parent
        // skips.
        if (unshare(CLONE_NEWNET) != 0)
            _exit(77);
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        // The loopback of a fresh namespace is down; a plain UDP socket reads its flags and sets
        // them again with IFF_UP.
        ifreq lo {};
        std::strcpy(lo.ifr_name, "lo");
        if (s < 0 || ioctl(s, SIOCGIFFLAGS, &lo) != 0)
            _exit(77);
        lo.ifr_flags = short(lo.ifr_flags | IFF_UP);
        if (ioctl(s, SIOCSIFFLAGS, &lo) != 0)
            _exit(77);
        close(s);
        // Widening ping_group_range to every group id allows the datagram kind; the write must
        // take all 12 bytes of the text.
        const int range = open("/proc/sys/net/ipv4/ping_group_range", O_WRONLY);
        if (range < 0 || write(range, "0 2147483647", 12) != 12)
            _exit(77);
        close(range);

        Icmp_Echo_Client client(Icmp_Echo_Client::Allow::Datagram_Only);
        int64_t now = 0;
        // This environment sleeps for real at each wait step, since the replies come from the
        // kernel, while now counts the steps.
        Ping_Environment env {
            [&] { return now; },
            [&] {
                usleep(Ping_Wait_Step_Ms * 1000);
                now += Ping_Wait_Step_Ms;
            },
            {},
        };
        Ping_Check check;
        const bool reachable = check.Send_Ping(client, QStringLiteral("127.0.0.1"), env);
        // Without a datagram socket even here, the namespace does not allow the kind, so the
        // parent skips.
        if (client.Kind() != Icmp_Socket_Kind::Datagram)
            _exit(77);
        // Exit 0 only for a reachable address with ping_res 1 after two tries.
        _exit(reachable && check.ping_res == 1 && check.Tries() == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no network namespace with datagram ICMP for this test";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {

// Writes the text to a /proc file in one write; true only if the file opened and the whole text
// was written.
bool Write_Proc(const char* path, const char* text)
{
    const int fd = open(path, O_WRONLY);
    const ssize_t size = ssize_t(std::strlen(text));
    const bool ok = fd >= 0 && write(fd, text, size_t(size)) == size;
    if (fd >= 0)
        close(fd);
    return ok;
}

// A network namespace of the child's own: directly as root, else inside a
// user namespace that maps the caller to root.
bool Own_Network_Namespace()
{
    // Directly first, which works when the process may create network namespaces.
    if (unshare(CLONE_NEWNET) == 0)
        return true;
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    // Otherwise a user namespace is created together with the network namespace. The uid and gid
    // are read before it, because inside a new user namespace they stay unmapped until the maps
    // are written.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return false;
    char map[64];
    std::snprintf(map, sizeof map, "0 %u 1", unsigned(uid));
    // An unprivileged process must deny setgroups before it may write gid_map; the maps make the
    // caller root inside the namespace.
    if (!Write_Proc("/proc/self/uid_map", map) || !Write_Proc("/proc/self/setgroups", "deny"))
        return false;
    std::snprintf(map, sizeof map, "0 %u 1", unsigned(gid));
    return Write_Proc("/proc/self/gid_map", map);
}

} // namespace

// A user who may open neither echo socket kind: the datagram kind is closed
// to every group by net.ipv4.ping_group_range and the raw kind needs a
// capability the child drops. The client must say so, not blame the address.
TEST(Icmp_Echo_Client, No_Socket_Allowed_Is_Told_Apart_From_A_Bad_Address)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A range of "1 0" holds no group, so no one may open a datagram ICMP socket.
        if (!Own_Network_Namespace() || !Write_Proc("/proc/sys/net/ipv4/ping_group_range", "1 0"))
            _exit(77);
        // Empty data for both capability words drops every capability, including the one a raw
        // socket needs.
        __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[2] {};
        if (syscall(SYS_capset, &header, none) != 0)
            _exit(77);

        Icmp_Echo_Client client;
        if (client.Set_Target(QStringLiteral("127.0.0.1")))
            _exit(1);
        if (!client.Permission_Denied())
            _exit(2);
        Ping_Check check;
        int64_t now = 0;
        const Ping_Environment env {[&] { return now; }, [&] { now += Ping_Wait_Step_Ms; }, {}};
        // With no socket allowed, Send_Ping must return false and leave ping_res at 0.
        if (check.Send_Ping(client, QStringLiteral("127.0.0.1"), env) || check.ping_res != 0)
            _exit(3);
        // An unusable address is still the address's fault.
        if (client.Set_Target(QStringLiteral("1.2.3.256")) || client.Permission_Denied())
            _exit(4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no network namespace of the test's own here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a socket opened; 2: not told as missing permission; "
                                         "3: the check did not fail at once; 4: a bad address blamed on permission";
}
