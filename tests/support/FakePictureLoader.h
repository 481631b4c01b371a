#pragma once
// A picture service without files: only the paths a test allows give a picture, and only within the
// bounds of the use it is loaded for, as the real one decodes it.
#include <QSize>
#include <map>
#include <vector>

#include "services/PictureLoader.h"

namespace qelvo::testing {

class FakePictureLoader : public PictureLoader {
  public:
    void allow(const QString& path, QSize size = {32, 32}) { ok_[path] = size; }
    void forbid(const QString& path) { ok_.erase(path); }

    // Each load of an allowed path is a new picture object, as a real load is.
    Picture load(const QString& path, const PictureUse& use) override;

    int calls() const { return static_cast<int>(requested_.size()); }
    const std::vector<QString>& requested() const { return requested_; }
    // The use of each load, in the order of requested().
    const std::vector<PictureUse>& uses() const { return uses_; }

  private:
    std::map<QString, QSize> ok_;
    std::vector<QString> requested_;
    std::vector<PictureUse> uses_;
};

}  // namespace qelvo::testing
