/*
 * Sends ICMP echo requests to one IPv4 target and picks out the matching replies without ever
 * blocking. Set_Target parses the address and opens the socket once, datagram kind first.
 * Send_Request drains what is still queued, advances the sequence number and sends a 1,036-byte
 * request built by Build_Echo_Request. Poll_Reply then reads queued packets until one is the echo
 * reply to that request. The awaiting_ flag ties the two together: a successful send sets it and
 * the first matching reply clears it, so each request yields at most one Answered.
 */
#include "update/icmp_echo_client.h"

#include "common/text_rules.h"
#include "common/ip_address.h"

#include <QDateTime>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velota {
namespace {

constexpr uint8_t Echo_Request_Type = 8;
constexpr uint8_t Echo_Reply_Type = 0;

uint16_t Read_Be16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }

uint16_t Next_Id()
{
    // Several clients in one process must not take each other's replies on a
    // raw socket, which sees every echo reply of the host.
    static std::atomic<uint16_t> counter{0};
    // Mixes the process id with a per-client counter, so consecutive clients in one process get
    // different identifiers; only raw sockets compare it, as Poll_Reply shows.
    return uint16_t((unsigned(getpid()) * 2654435761u) >> 16) ^ uint16_t(counter.fetch_add(0x9E37) & 0xFFFF);
}

} // namespace

uint16_t Internet_Checksum(const unsigned char* data, size_t size)
{
    uint32_t sum = 0;
    // Sums the data as big-endian 16-bit words, pads an odd last byte as a high byte, folds the
    // carries back in and complements: the bytes 08 00 00 00 sum to 0x0800 and give 0xF7FF.
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += uint32_t((data[i] << 8) | data[i + 1]);
    if (size % 2)
        sum += uint32_t(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

QByteArray Build_Echo_Request(uint16_t id, uint16_t sequence, uint32_t time_stamp, const QByteArray& address_text)
{
    // Zero filled, so the checksum field reads as zero while the sum is taken and the data past
    // the address text stays zero.
    QByteArray packet(Icmp_Echo_Client::Request_Size, '\0');
    auto* p = reinterpret_cast<unsigned char*>(packet.data());
    p[0] = Echo_Request_Type;
    p[1] = 0;
    p[4] = uint8_t(id >> 8);
    p[5] = uint8_t(id);
    p[6] = uint8_t(sequence >> 8);
    p[7] = uint8_t(sequence);
    // Copied in host byte order; nothing in this file reads it back.
    std::memcpy(p + 8, &time_stamp, 4);
    // At most Data_Size bytes of text are copied, and 12 + 1,024 fills the 1,036-byte packet
    // exactly.
    std::memcpy(p + 12, address_text.constData(),
        std::min<size_t>(size_t(address_text.size()), size_t(Icmp_Echo_Client::Data_Size)));
    const uint16_t sum = Internet_Checksum(p, size_t(packet.size()));
    p[2] = uint8_t(sum >> 8);
    p[3] = uint8_t(sum);
    return packet;
}

Icmp_Echo_Client::Icmp_Echo_Client(Allow allow)
    : allow_(allow)
    , id_(Next_Id())
{
}

Icmp_Echo_Client::~Icmp_Echo_Client() { Close_Socket(); }

void Icmp_Echo_Client::Close_Socket()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    kind_ = Icmp_Socket_Kind::None;
}

bool Icmp_Echo_Client::Open_Socket()
{
    // An open socket is reused for every later target, so a client opens at most one socket until
    // it is destroyed.
    if (fd_ >= 0)
        return true;
    // open_error_ ends up holding the errno of the last kind tried, so with Allow::Both and both
    // kinds refused it holds the raw socket's reason.
    open_error_ = 0;
    if (allow_ != Allow::Raw_Only) {
        // Non-blocking, so sendto and recvfrom never hold up the caller's wait loop, and
        // close-on-exec, so programs this process starts do not inherit it.
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
        if (fd_ >= 0) {
            kind_ = Icmp_Socket_Kind::Datagram;
            return true;
        }
        open_error_ = errno;
    }
    if (allow_ != Allow::Datagram_Only) {
        fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
        if (fd_ >= 0) {
            kind_ = Icmp_Socket_Kind::Raw;
            return true;
        }
        open_error_ = errno;
    }
    return false;
}

bool Icmp_Echo_Client::Permission_Denied() const
{
    // The datagram kind reports EACCES outside net.ipv4.ping_group_range, the
    // raw kind EPERM without CAP_NET_RAW.
    return fd_ < 0 && (open_error_ == EACCES || open_error_ == EPERM);
}

bool Icmp_Echo_Client::Set_Target(const QString& address_text)
{
    // A new target makes any reply still expected for the old one meaningless.
    awaiting_ = false;
    std::array<QString, 4> parts;
    if (!Split_IP_Address(address_text, parts)) {
        open_error_ = 0; // the address is at fault, whatever an earlier try met
        return false;
    }
    target_ = 0;
    for (const QString& part : parts)
        target_ = (target_ << 8) | uint32_t(Whole_Number_Or(QStringView(part), 0));
    // Kept as UTF-8 bytes to fill the request's data area.
    address_text_ = address_text.toUtf8();
    return Open_Socket();
}

bool Icmp_Echo_Client::Send_Request()
{
    if (fd_ < 0)
        return false;
    // Whatever is still queued belongs to earlier tries.
    int ignored = 0;
    // With awaiting_ cleared, Poll_Reply skips every queued packet until the queue is empty, so
    // the loop ends after one pass on Pending or Failed and no stale reply can count for the new
    // sequence number.
    awaiting_ = false;
    while (Poll_Reply(ignored) == Echo_Poll::Answered) { }

    // Wraps from 65535 to 0 as a 16-bit number.
    ++sequence_;
    const auto stamp = uint32_t(QDateTime::currentMSecsSinceEpoch());
    const QByteArray packet = Build_Echo_Request(id_, sequence_, stamp, address_text_);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(target_);
    const ssize_t sent = ::sendto(fd_, packet.constData(), size_t(packet.size()), 0,
        reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // A short or failed send leaves awaiting_ false, so no reply can be taken as an answer to it.
    if (sent != packet.size())
        return false;
    awaiting_ = true;
    return true;
}

Echo_Poll Icmp_Echo_Client::Poll_Reply(int& bytes_received)
{
    if (fd_ < 0)
        return Echo_Poll::Failed;
    unsigned char buffer[4096];
    for (;;) {
        sockaddr_in from {};
        socklen_t from_size = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, MSG_DONTWAIT,
            reinterpret_cast<sockaddr*>(&from), &from_size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return Echo_Poll::Pending;
            // An ICMP error reported back for our request: no answer from the
            // device, the try runs out its time.
            if (errno == EHOSTUNREACH || errno == ENETUNREACH || errno == ECONNREFUSED || errno == EHOSTDOWN)
                continue;
            return Echo_Poll::Failed;
        }
        // Only packets from the target count; a raw socket receives every ICMP packet that reaches
        // the host.
        if (from.sin_addr.s_addr != htonl(target_))
            continue;
        const unsigned char* icmp = buffer;
        size_t size = size_t(n);
        if (kind_ == Icmp_Socket_Kind::Raw) {
            // A raw socket hands over the IP header too.
            if (size < 20 || (buffer[0] >> 4) != 4)
                continue;
            // The header length field counts 32-bit words: 5 gives the minimal 20 bytes and 15 the
            // largest, 60.
            const size_t header = size_t(buffer[0] & 0x0F) * 4;
            if (header < 20 || header > size || buffer[9] != IPPROTO_ICMP)
                continue;
            icmp += header;
            size -= header;
        }
        if (size < 8 || icmp[0] != Echo_Reply_Type)
            continue;
        // The kernel puts its own identifier into datagram requests and
        // delivers only the replies that carry it.
        if (kind_ == Icmp_Socket_Kind::Raw && Read_Be16(icmp + 4) != id_)
            continue;
        // A reply to an earlier sequence number, or a second copy after the answer was taken, is
        // skipped.
        if (Read_Be16(icmp + 6) != sequence_ || !awaiting_)
            continue;
        awaiting_ = false;
        // For a raw socket this is the ICMP part only, the IP header having been cut off above, so
        // both socket kinds report the same size.
        bytes_received = int(size);
        return Echo_Poll::Answered;
    }
}

} // namespace velota
