#pragma once
// A launcher that starts nothing and remembers what it was asked to start.
#include <vector>

#include "services/Launcher.h"

namespace qelvo::testing {

class RecordingLauncher : public Launcher {
  public:
    bool start(const QString& path) override;
    // A name that stands for the program under test; nothing is ever started.
    QString ownProgram() const override { return QStringLiteral("/opt/qelvo/Qelvo"); }

    // What start() answers (a test sets false to see the failure path).
    bool succeeds = true;
    const std::vector<QString>& started() const { return started_; }

  private:
    std::vector<QString> started_;
};

}  // namespace qelvo::testing
