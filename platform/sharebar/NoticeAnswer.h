// What the main program answers a feed program's notice with, one byte on the same socket. A
// feed program that waits for it knows whether its bar reached the main program: a notice is
// taken (its record read) or refused, and one that must wait for room is told so first. A feed
// program may leave the answers unread: the notices are taken all the same.
#pragma once

namespace vx::sharebar {

// The notice was read and its record with it: its bar goes on to the charts.
inline constexpr char kNoticeTaken = 'T';
// The bars read before it fill the main program's room for them (a message box stands): the
// notice waits on its socket, unread, and is taken once there is room.
inline constexpr char kNoticeWaits = 'W';
// No room, and as many feed programs as the main program keeps waiting wait already: the notice
// was not taken, and the main program hangs up.
inline constexpr char kNoticeRefused = 'F';

}  // namespace vx::sharebar
