#pragma once
// IPv4 ICMP echo over an unprivileged datagram socket, or a raw socket when
// the system refuses the datagram kind.

#include "update/echo_client.h"

#include <QByteArray>
#include <cstdint>

namespace velota {

enum class Icmp_Socket_Kind { None, Datagram, Raw };

class Icmp_Echo_Client : public Echo_Client {
public:
    // Which socket kinds may be tried, in order datagram then raw.
    enum class Allow { Both, Datagram_Only, Raw_Only };

    explicit Icmp_Echo_Client(Allow allow = Allow::Both);
    ~Icmp_Echo_Client() override;
    Icmp_Echo_Client(const Icmp_Echo_Client&) = delete;
    Icmp_Echo_Client& operator=(const Icmp_Echo_Client&) = delete;

    bool Set_Target(const QString& address_text) override;
    bool Send_Request() override;
    Echo_Poll Poll_Reply(int& bytes_received) override;
    bool Permission_Denied() const override;

    Icmp_Socket_Kind Kind() const { return kind_; }
    // The system's reason when no socket could be opened.
    int Open_Error() const { return open_error_; }

    static constexpr int Request_Size = 1036; // header 8, time stamp 4, data 1024
    static constexpr int Data_Size = 1024;

private:
    bool Open_Socket();
    void Close_Socket();

    Allow allow_;
    int fd_ = -1;
    Icmp_Socket_Kind kind_ = Icmp_Socket_Kind::None;
    int open_error_ = 0;
    uint32_t target_ = 0; // host order
    QByteArray address_text_;
    uint16_t id_ = 0;
    uint16_t sequence_ = 0;
    bool awaiting_ = false;
};

// The request as it goes on the wire: echo header, time stamp, then the
// address text padded with zeros to 1,024 bytes.
QByteArray Build_Echo_Request(uint16_t id, uint16_t sequence, uint32_t time_stamp, const QByteArray& address_text);

uint16_t Internet_Checksum(const unsigned char* data, size_t size);

} // namespace velota
