// Who is at the other end of a TCP connection on this machine: the user that owns the peer's
// socket, as the kernel's socket table tells it. One netlink sock_diag query asks for exactly
// that socket (by its addresses and ports); only a kernel without that interface makes the
// lookup read the table's text, /proc/net/tcp. The quote server and its clients speak only with
// processes of their own user.
//
// The table names an owner only while a process holds the socket: one its process closed (an
// orphan on its way out: FIN-WAIT, CLOSING, LAST-ACK, TIME-WAIT) or one still waiting in a
// listener's queue has no inode, and the kernel lists it as root's. Only a socket with an inode,
// in the states of a live connection (ESTABLISHED, or CLOSE-WAIT once its peer has closed), has
// an owner that can be believed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vx::quotes {

// One socket of the kernel's TCP table.
struct TSocketEntry {
  int State = 0;         // TCP_ESTABLISHED (1) ... as the kernel numbers them
  long long Owner = -1;  // the user id the table lists
  uint64_t Inode = 0;    // 0: no process holds the socket
};

// The socket listed in Table (the text of /proc/net/tcp) whose own end is LocalAddress:LocalPort
// and whose other end is RemoteAddress:RemotePort. Addresses as they are held in a socket
// address (network order), ports as numbers.
std::optional<TSocketEntry> SocketIn(std::string_view table, uint32_t localAddress,
                                     uint16_t localPort, uint32_t remoteAddress,
                                     uint16_t remotePort);

// The same asked of the kernel for that one socket.
enum class TDiagAnswer { Found, None, Unavailable };
TDiagAnswer SocketByDiag(uint32_t localAddress, uint16_t localPort, uint32_t remoteAddress,
                         uint16_t remotePort, TSocketEntry& out);

// Who holds the other end of a connection, and whether the connection is live there.
inline constexpr long long kPeerUnknown = -1;      // no owner that can be believed
inline constexpr long long kPeerNotAccepted = -3;  // a listener has not taken the connection yet
struct TPeer {
  long long User = kPeerUnknown;  // the user whose process holds the socket, or one of the above
  bool Live = false;              // ESTABLISHED or CLOSE-WAIT: the peer has not shut its sending
  // The only peer spoken with: a live socket that a process of this user holds.
  bool IsOwnUser() const;
};

// What a peer socket's entry tells: its owner when a process holds it (an inode; a listening
// socket is no peer), kPeerNotAccepted for a live one still in a listener's queue, else
// kPeerUnknown.
TPeer PeerOf(const TSocketEntry& socket);

// The peer of a connected TCP socket. Both ends are looked up: this end must be the very socket
// Fd is (its inode), the other end is the socket whose own end is this end's other. Nothing is
// known of a peer on another machine, of one that closed its end (the kernel lists it as root's)
// or of one not listed.
TPeer PeerOf(int fd);
// PeerOf, asked again while a server has not accepted the connection, up to WaitMs.
TPeer WaitForPeer(int fd, int waitMs);
// The other end is a live socket of this process's own user (a server is waited for up to
// WaitMs).
bool PeerIsOwnUser(int fd, int waitMs = 2000);

}  // namespace vx::quotes
