// Moments of a run at which a test can act as another program would (a second run in the
// same folder, a disk that fails); the program leaves them all empty.
#pragma once

#include <functional>

namespace strell {

struct RunHooks {
    std::function<void()> after_old_temp_deleted;  // before "KD.$$$" is created anew
    std::function<void()> before_renames;          // "KD.$$$" written and closed
    // A plain source has been renamed to its backup; "KD.$$$" has not yet taken its name.
    std::function<void()> between_renames;
    // A linked source: its backup holds the old text, its own file is not yet written.
    std::function<void()> before_source_overwritten;
};

}  // namespace strell
