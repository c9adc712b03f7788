#pragma once
// A D-Bus session of the test's own, with the desktop's accessibility bus activatable in it
// but not yet started, as on a desktop where no screen reader ran yet. Made before the
// application, ended with the test program.

#include <string>

class PrivateSession {
public:
    /// Starts dbus-daemon in a fresh folder under TMPDIR and points this process at it.
    PrivateSession();
    ~PrivateSession();
    PrivateSession(const PrivateSession&) = delete;
    PrivateSession& operator=(const PrivateSession&) = delete;

    bool started() const { return daemon_ > 0; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    int daemon_ = 0;
};
