#pragma once
// Starting a program by path (the restart after an options change).
#include <QString>

namespace qelvo {

class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts the program detached; false when it could not be started.
    virtual bool start(const QString& path) = 0;
    // The running program's own file, which a restart starts anew.
    virtual QString ownProgram() const = 0;
};

class ProcessLauncher : public Launcher {
  public:
    bool start(const QString& path) override;
    QString ownProgram() const override;
};

}  // namespace qelvo
