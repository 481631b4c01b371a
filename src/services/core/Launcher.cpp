/*
 * Starts other programs detached from this one and gives this program's own executable path.
 */
#include "services/Launcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "services/ProgramFolder.h"

namespace qelvo {

bool ProcessLauncher::start(const QString& path) {
    // Refuses folders, devices and non-executable files before starting.
    if (!ProgramFolder::isRegularFile(path) || !QFileInfo(path).isExecutable()) return false;
    return QProcess::startDetached(path, {});
}

QString ProcessLauncher::ownProgram() const { return QCoreApplication::applicationFilePath(); }

}  // namespace qelvo
