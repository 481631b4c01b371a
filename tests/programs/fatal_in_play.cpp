// The whole program, as main() runs it, with one thing more: a fatal message once it runs (a timer set
// as the application starts fires in its first event loop). A test starts it as a child process.
#include <QCoreApplication>
#include <QTimer>

#include "app/Desktop.h"

namespace {

void fatalOnceRunning() {
    QTimer::singleShot(0, [] { qFatal("a fatal error in play"); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(fatalOnceRunning)

int main(int argc, char** argv) { return qelvo::runProgram(argc, argv, QStringLiteral("org.qelvo.Qelvo")); }
