// Who is at the other end of a TCP connection on this machine: the user that owns the peer's
// socket, as the kernel's socket table tells it. One netlink sock_diag query asks for exactly
// that socket (by its addresses and ports); only a kernel without that interface makes the
// lookup read the table's text, /proc/net/tcp. The quote server and its clients speak only with
// processes of their own user.
#pragma once

#include <cstdint>
#include <string_view>

namespace vx::quotes {

// The owner of the socket listed in Table (the text of /proc/net/tcp) whose own end is
// LocalAddress:LocalPort and whose other end is RemoteAddress:RemotePort; -1 when none is listed.
// Addresses as they are held in a socket address (network order), ports as numbers.
long long SocketOwnerIn(std::string_view table, uint32_t localAddress, uint16_t localPort,
                        uint32_t remoteAddress, uint16_t remotePort);

// The same asked of the kernel for that one socket: its owner, -1 when there is no such socket
// (or it is closing and has no owner any more), -2 when the kernel cannot be asked.
long long SocketOwnerByDiag(uint32_t localAddress, uint16_t localPort, uint32_t remoteAddress,
                            uint16_t remotePort);

// The user of the process at the other end of a connected TCP socket; -1 when it cannot be told
// (a peer on another machine included).
long long PeerUser(int fd);
// The other end belongs to this process's own user.
bool PeerIsOwnUser(int fd);

}  // namespace vx::quotes
