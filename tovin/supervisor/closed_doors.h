#pragma once
// The ways out of the box that a program's environment names: the desktop's session bus and
// accessibility bus (either would start a program of its choice outside the box, as a
// service), the system bus, a terminal multiplexer's server, and the other agents of the
// user's session. The environment loses them; the
// places they lead to are covered in the program's mount namespace.

#include <string>
#include <string_view>
#include <vector>

namespace tovin::supervisor {

/// The session bus address a program gets: one that libraries take as "no bus here", so that
/// none of them autolaunches a bus of its own (which would find the desktop's through the X
/// server).
inline constexpr std::string_view kNoSessionBus = "disabled:";

/// environment ("NAME=value" entries) without the variables that lead to the desktop's buses
/// and agents, and with the session bus address set to kNoSessionBus; every other entry as it
/// was, in its order.
std::vector<std::string> environmentWithoutDoors(const std::vector<std::string>& environment);

/// The socket files a D-Bus address names ("unix:path=/run/user/1000/bus,guid=...;tcp:..."),
/// their escapes (%2f) undone; an abstract or a network address names none.
std::vector<std::string> socketPathsOfBusAddress(std::string_view address);

/// The socket files through which environment's buses and servers can be reached: those its
/// bus addresses name, and a terminal multiplexer's ("TMUX=/tmp/tmux-1000/default,41,0").
std::vector<std::string> socketsNamedIn(const std::vector<std::string>& environment);

}  // namespace tovin::supervisor
