#include "support/FakePictureLoader.h"

namespace qelvo::testing {

Picture FakePictureLoader::load(const QString& path) {
    requested_.push_back(path);
    const auto it = ok_.find(path);
    if (it == ok_.end()) return nullptr;
    return std::make_shared<const PictureData>(PictureData{path, it->second, {}});
}

}  // namespace qelvo::testing
