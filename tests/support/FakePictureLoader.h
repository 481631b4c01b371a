#pragma once
// A picture service without files: only the paths a test allows give a picture.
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
    Picture load(const QString& path) override;

    int calls() const { return static_cast<int>(requested_.size()); }
    const std::vector<QString>& requested() const { return requested_; }

  private:
    std::map<QString, QSize> ok_;
    std::vector<QString> requested_;
};

}  // namespace qelvo::testing
