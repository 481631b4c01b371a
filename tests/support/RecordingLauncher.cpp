/*
 * Records each requested path, in order, and answers with succeeds.
 */
#include "support/RecordingLauncher.h"

namespace qelvo::testing {

bool RecordingLauncher::start(const QString& path) {
    started_.push_back(path);
    return succeeds;
}

}  // namespace qelvo::testing
