// An older backup kept aside while the source is replaced, so that a failed run leaves it as
// it was and only a run that succeeded replaces it.
#pragma once

#include <string>

namespace strell {

class OlderBackup {
public:
    explicit OlderBackup(std::string backup) : backup_(std::move(backup)) {}
    OlderBackup(const OlderBackup&) = delete;
    OlderBackup& operator=(const OlderBackup&) = delete;

    /// Moves whatever is under the backup name to a private name beside it; true also when
    /// there is nothing. False when it cannot be moved (a folder of that name, say): then
    /// nothing has changed.
    bool set_aside();
    /// Puts it back under the backup name, replacing what the run put there; true when
    /// nothing was set aside.
    bool put_back();
    /// Deletes it once the run has succeeded; false when that failed.
    bool discard();
    /// The private name it has while set aside; empty when nothing is.
    const std::string& aside_name() const { return aside_; }

private:
    std::string backup_;
    std::string aside_;  // set by set_aside, emptied by put_back and discard
};

}  // namespace strell
