// Moments of a run at which a test can act as another program would (a second run in the
// same folder, a disk that fails), and the wait for the source's lock, which a test may
// shorten; the program leaves the moments empty and the wait as it is.
#pragma once

#include <chrono>
#include <functional>

namespace strell {

struct RunHooks {
    std::function<void()> after_old_temp_deleted;  // before "KD.$$$" is created anew
    std::function<void()> before_renames;          // "KD.$$$" written and closed
    // A plain source has been renamed to its backup; "KD.$$$" has not yet taken its name.
    std::function<void()> between_renames;
    // A linked source: its backup holds the old text, its own file is not yet written.
    std::function<void()> before_source_overwritten;
    // How long a run waits while another program (another run, as a rule) holds the
    // source's lock. Long enough for a run on a file of hundreds of megabytes.
    std::chrono::milliseconds source_lock_wait = std::chrono::seconds(30);
};

}  // namespace strell
