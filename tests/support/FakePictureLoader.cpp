#include "support/FakePictureLoader.h"

namespace qelvo::testing {

Picture FakePictureLoader::load(const QString& path, const PictureUse& use) {
    requested_.push_back(path);
    uses_.push_back(use);
    const auto it = ok_.find(path);
    if (it == ok_.end()) return nullptr;
    const QSize decoded = decodedSize(it->second, use);
    if (!decoded.isValid()) return nullptr;
    return std::make_shared<const PictureData>(PictureData{path, decoded, {}});
}

}  // namespace qelvo::testing
