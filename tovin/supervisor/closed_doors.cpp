#include "closed_doors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace tovin::supervisor {
namespace {

constexpr std::string_view kSessionBus = "DBUS_SESSION_BUS_ADDRESS";

// The variables through which a program would find the session's buses and agents. Each of
// them can make a process of the user's session act for the program, outside its box.
constexpr std::array<std::string_view, 14> kDoors = {
    kSessionBus,
    "DBUS_SYSTEM_BUS_ADDRESS",  // the system's services: logind, udisks, systemd itself
    "DBUS_STARTER_ADDRESS",     // a bus that started this process as a service
    "DBUS_STARTER_BUS_TYPE",    //
    "AT_SPI_BUS_ADDRESS",       // the accessibility bus
    "XDG_RUNTIME_DIR",          // the folder of the session's sockets (bus, systemd, sound)
    "WAYLAND_DISPLAY",          // the compositor, in that folder
    "PULSE_SERVER",             // the sound server, which loads modules it is told to
    "SESSION_MANAGER",          // the session manager
    "SSH_AUTH_SOCK",            // the key agent: a login elsewhere, or on this machine
    "GPG_AGENT_INFO",           //
    "GNOME_KEYRING_CONTROL",    //
    "TMUX",                     // a terminal multiplexer's server, which runs any command
    "STY",                      // screen's, likewise
};

// The variable's name in a "NAME=value" entry.
std::string_view nameOf(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

std::string_view valueOf(std::string_view entry) {
    const std::size_t equals = entry.find('=');
    return equals == std::string_view::npos ? std::string_view() : entry.substr(equals + 1);
}

// A value of an address with its %XX escapes undone; a broken escape stays as it is.
std::string unescaped(std::string_view value) {
    std::string plain;
    for (std::size_t at = 0; at < value.size(); ++at) {
        unsigned byte = 0;
        const char* digits = value.data() + at + 1;
        if (value[at] == '%' && at + 2 < value.size() &&
            std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            plain += static_cast<char>(byte);
            at += 2;
        } else {
            plain += value[at];
        }
    }
    return plain;
}

}  // namespace

std::vector<std::string> environmentWithoutDoors(const std::vector<std::string>& environment) {
    std::vector<std::string> kept;
    for (const std::string& entry : environment) {
        if (std::find(kDoors.begin(), kDoors.end(), nameOf(entry)) == kDoors.end())
            kept.push_back(entry);
    }
    kept.push_back(std::string(kSessionBus) + "=" + std::string(kNoSessionBus));
    return kept;
}

std::vector<std::string> socketPathsOfBusAddress(std::string_view address) {
    std::vector<std::string> paths;
    while (!address.empty()) {
        const std::string_view one = address.substr(0, address.find(';'));
        address.remove_prefix(std::min(address.size(), one.size() + 1));
        if (one.substr(0, 5) != "unix:")
            continue;
        std::string_view keys = one.substr(5);
        while (!keys.empty()) {
            const std::string_view pair = keys.substr(0, keys.find(','));
            keys.remove_prefix(std::min(keys.size(), pair.size() + 1));
            if (pair.substr(0, 5) == "path=" && pair.size() > 5)
                paths.push_back(unescaped(pair.substr(5)));
        }
    }
    return paths;
}

std::vector<std::string> socketsNamedIn(const std::vector<std::string>& environment) {
    std::vector<std::string> sockets;
    for (const std::string& entry : environment) {
        const std::string_view name = nameOf(entry);
        // "socket,server's id,session": the socket is all before the last two commas.
        if (name == "TMUX") {
            const std::string_view value = valueOf(entry);
            const std::size_t last = value.rfind(',');
            const std::size_t before = last == 0 || last == std::string_view::npos
                                           ? std::string_view::npos
                                           : value.rfind(',', last - 1);
            if (before != std::string_view::npos && before > 0)
                sockets.emplace_back(value.substr(0, before));
            continue;
        }
        if (name != kSessionBus && name != "AT_SPI_BUS_ADDRESS" && name != "DBUS_STARTER_ADDRESS" &&
            name != "DBUS_SYSTEM_BUS_ADDRESS")
            continue;
        for (std::string& path : socketPathsOfBusAddress(valueOf(entry)))
            sockets.push_back(std::move(path));
    }
    return sockets;
}

}  // namespace tovin::supervisor
