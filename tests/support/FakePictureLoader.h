#pragma once
// A picture service without files: only the paths a test allows give a picture, decoded at the size
// the use allows, as the real one decodes it (for a clipped use, the size of the part kept). Like the
// real one, it gives the same picture for the same path and use while that picture is held. It can
// also fail for a cause outside the file, as the real one does without its helper, or with its helper
// killed: then no load gives a picture, and none blames the file.
#include <QSize>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "services/PictureLoader.h"

namespace qelvo::testing {

class FakePictureLoader : public PictureLoader {
  public:
    // Allowing a path again with another size counts as a changed file.
    void allow(const QString& path, QSize size = {32, 32}) { ok_[path] = size; }
    void forbid(const QString& path) { ok_.erase(path); }

    // Failing for a cause outside the file: every load gives no picture and does not blame the file.
    void setFailsElsewhere(bool fails) { failsElsewhere_ = fails; }

    Picture load(const QString& path, const PictureUse& use) override;
    // Only noted: the load decodes when it comes, as without the word.
    void expect(const QString& path, const PictureUse& use) override { expected_.push_back({path, use}); }
    bool lastLoadBlamesTheFile() const override { return blamesFile_; }

    int calls() const { return static_cast<int>(requested_.size()); }
    const std::vector<QString>& requested() const { return requested_; }
    // The use of each load, in the order of requested().
    const std::vector<PictureUse>& uses() const { return uses_; }
    // The loads that made a new picture.
    int decodes() const { return decodes_; }
    // The loads said to be coming, in order.
    const std::vector<std::pair<QString, PictureUse>>& expected() const { return expected_; }

  private:
    struct Held {
        QString path;
        QSize size;
        PictureUse use;
        std::weak_ptr<const PictureData> picture;
    };
    std::map<QString, QSize> ok_;
    std::vector<QString> requested_;
    std::vector<PictureUse> uses_;
    std::vector<std::pair<QString, PictureUse>> expected_;
    std::vector<Held> held_;
    int decodes_ = 0;
    bool failsElsewhere_ = false, blamesFile_ = false;
};

}  // namespace qelvo::testing
