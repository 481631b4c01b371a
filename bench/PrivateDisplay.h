#pragma once
// The real program on a private X server with a fresh home, for the benchmarks that drive it.
// Needs Xvfb and xdotool (`./dev bench` installs them).
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace bench {

// Xvfb on the first free display.
class PrivateDisplay {
  public:
    bool start() {
        server_.start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!server_.waitForStarted(5000)) return false;
        QByteArray line;
        QElapsedTimer t;
        t.start();
        while (!line.contains('\n') && t.elapsed() < 10000) {
            server_.waitForReadyRead(200);
            line += server_.readAllStandardOutput();
        }
        bool ok = false;
        const int number = line.trimmed().toInt(&ok);
        if (ok) display_ = QStringLiteral(":%1").arg(number);
        return ok;
    }
    ~PrivateDisplay() {
        server_.terminate();
        server_.waitForFinished(3000);
    }
    const QString& display() const { return display_; }

    // xdotool with these arguments on this display, waited for.
    void xdotool(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
    }

  private:
    QProcess server_;
    QString display_;
};

// A program under test: its own fresh home on the private display; killed with this object.
class Program {
  public:
    // `settings`, when given, is the text of its settings file (the program's own name's, in the
    // home's configuration folder).
    Program(const PrivateDisplay& x, const QString& path, const QStringList& args,
            const QByteArray& settings = {}) {
        if (!settings.isEmpty()) {
            const QString name = QFileInfo(path).completeBaseName().toLower();
            QDir(home_.path()).mkpath(".config/" + name);
            QFile file(home_.path() + "/.config/" + name + "/" + name + ".ini");
            if (file.open(QIODevice::WriteOnly)) file.write(settings);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.display());
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
        env.insert("XDG_RUNTIME_DIR", home_.path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(path, args);
        process_.waitForStarted(5000);
    }
    ~Program() {
        process_.kill();
        process_.waitForFinished(3000);
    }
    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() == QProcess::Running; }

  private:
    QTemporaryDir home_;
    QProcess process_;
};

}  // namespace bench
