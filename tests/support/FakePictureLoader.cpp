/*
 * Records each load, then refuses it for an outside failure or an unallowed path, or hands back a
 * picture shared while anyone holds it.
 */
#include "support/FakePictureLoader.h"

#include <algorithm>

namespace qelvo::testing {

Picture FakePictureLoader::load(const QString& path, const PictureUse& use) {
    requested_.push_back(path);
    uses_.push_back(use);
    blamesFile_ = false;
    if (failsElsewhere_) return nullptr;
    // From here until the decode succeeds, a refusal blames the file.
    blamesFile_ = true;
    const auto it = ok_.find(path);
    if (it == ok_.end()) return nullptr;
    const QSize decoded = decodedSize(it->second, use);
    if (!decoded.isValid()) return nullptr;
    blamesFile_ = false;
    // Released pictures are dropped first, so the match below locks a live one.
    std::erase_if(held_, [](const Held& h) { return h.picture.expired(); });
    for (const Held& h : held_)
        if (h.path == path && h.size == it->second && h.use == use) return h.picture.lock();
    ++decodes_;
    auto picture = std::make_shared<const PictureData>(PictureData{path, decoded, {}});
    held_.push_back({path, it->second, use, picture});
    return picture;
}

}  // namespace qelvo::testing
