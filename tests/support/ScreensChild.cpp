#include "support/ScreensChild.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "support/TempDir.h"

namespace qelvo::testing {

namespace {
constexpr char kChildVariable[] = "QELVO_TEST_SCREENS_CHILD";
}

bool inScreensChild() { return qEnvironmentVariableIsSet(kChildVariable); }

ChildRun rerunOnScreens(const std::vector<double>& ratios) {
    TempDir dir;
    // Each screen's density comes as an X11 desktop's does: a screen of more pixels to the inch, which
    // Qt's own scaling turns into its device pixel ratio, for the screen and every window on it. (A
    // ratio told as the offscreen screen's own reaches its windows on Qt 6.4 but not from Qt 6.6 on.)
    // A screen's top left is the same in device and logical pixels: each starts where the one before
    // ends in device pixels.
    QJsonArray screens;
    int x = 0;
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        const int width = int(800 * ratios[i]), height = int(600 * ratios[i]);
        screens.append(QJsonObject{{"name", QStringLiteral("Screen%1").arg(i)},
                                   {"x", x},
                                   {"y", 0},
                                   {"width", width},
                                   {"height", height},
                                   {"logicalDpi", 96 * ratios[i]},
                                   {"logicalBaseDpi", 96},
                                   {"dpr", 1}});
        x += width;
    }
    const QString config =
        dir.write("screens.json", QJsonDocument(QJsonObject{{"screens", screens}}).toJson());

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    env.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR_ROUNDING_POLICY"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    ChildRun run;
    // A hung child would hang the suite: a few minutes is far beyond what the test needs.
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
    }
    run.output = QString::fromLocal8Bit(child.readAll());
    run.ran = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
              run.output.contains(QStringLiteral("[  PASSED  ] 1 test"));
    return run;
}

}  // namespace qelvo::testing
