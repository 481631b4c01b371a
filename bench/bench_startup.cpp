// Start-up and repaint of the table window, side by side with a minimal Qt Widgets window.
//
//   bench_startup [RUNS]   runs each kind RUNS times (default 15), alternating, and prints the
//                          median time from process start to first paint, peak memory, and the
//                          time of a full repaint of the table window, and the cost of a refresh
//                          after an event that changed nothing shown.
// Each run is a fresh process of this program in a child mode, so start-up includes loading Qt.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "forms/Scheduler.h"
#include "program/Program.h"
#include "services/Services.h"
#include "services/qt/QtDialogs.h"
#include "services/qt/QtPictureLoader.h"
#include "services/qt/QtTrayIcon.h"
#include "table/Game.h"
#include "table/Round.h"
#include "view/Drawing.h"
#include "view/FormView.h"
#include "view/QtHost.h"

namespace {

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Reports the first paint of a widget, then ends the process.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(std::function<void()> after) : after_(std::move(after)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted();
        return false;
    }
    void painted() {
        if (done_) return;
        done_ = true;
        QTimer::singleShot(0, [this] {
            std::printf("painted %ld\n", peakRssKb());
            std::fflush(stdout);
            if (after_) after_();
            QCoreApplication::exit(0);
        });
    }

  private:
    std::function<void()> after_;
    bool done_ = false;
};

int minimalChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setFixedSize(673, 566);
    w.setWindowTitle("Qelvo");
    FirstPaint first({});
    w.installEventFilter(&first);
    w.show();
    return app.exec();
}

int tableChild(int argc, char** argv) {
    QApplication app(argc, argv);
    qelvo::QtScheduler scheduler;
    qelvo::Runtime runtime(scheduler);
    qelvo::QtHost host(runtime);
    qelvo::MemorySettings settings;
    qelvo::QtDialogs dialogs;
    QTemporaryDir emptyFolder;  // no points file: the round starts without a dialog
    qelvo::ProgramFolder folder(emptyFolder.path());
    qelvo::QtPictureLoader pictures;
    qelvo::MtRandom random;
    qelvo::ProcessLauncher launcher;
    qelvo::QtTrayIcon tray;
    qelvo::Services services{settings, dialogs, folder, pictures, random, launcher, tray};
    qelvo::Game game(runtime, services);
    qelvo::wireGame(game);
    // As the program starts: the table window in its loaded state, before the start dialog.
    game.table.Show();
    qelvo::FormView* view = host.view(game.table);
    FirstPaint first([&] {
        // Then the table as a round shows it after the deal (animation off, the human deals), so a
        // repaint draws hands, pile, spots and the wheel.
        settings.save(QStringLiteral("动画模式"), QStringLiteral("3"));
        game.table.setMarker(qelvo::Seat::X, true);
        qelvo::Timer1_Timer(game);
        qelvo::Timer2_Timer(game);
        qelvo::Timer4_Timer(game);
        game.table.Timer5->setEnabled(false);
        view->sync();
        // Painting only, into an image at the screen's pixel ratio: the whole window, and just the
        // pixels of one card of the human's hand (what a move of that card repaints); the fastest
        // of many, as the machine allows.
        const qreal dpr = view->devicePixelRatioF();
        QImage frame(view->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(dpr);
        const QRect card = qelvo::view::paintedRect(*game.table.Img1[1]);
        qint64 best = std::numeric_limits<qint64>::max(), bestCard = best;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer t;
            t.start();
            view->render(&frame);
            best = std::min(best, t.nsecsElapsed());
            t.restart();
            view->render(&frame, card.topLeft(), QRegion(card));
            bestCard = std::min(bestCard, t.nsecsElapsed());
        }
        std::printf("repaint %.4f %.4f\n", double(best) / 1e6, double(bestCard) / 1e6);
        // The refresh after an event that changed nothing shown (a timer tick while the table waits),
        // against the window's whole sync (title, menus, place, every control against what it shows)
        // that such a refresh skips and that any change still costs.
        qint64 bestRefresh = std::numeric_limits<qint64>::max(), bestCompare = bestRefresh;
        constexpr int kBatch = 1000;  // refreshes per timing: one takes less than the clock resolves
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            for (int k = 0; k < kBatch; ++k) runtime.eventHandled();
            bestRefresh = std::min(bestRefresh, t.nsecsElapsed());
            t.restart();
            for (int k = 0; k < kBatch; ++k) {
                qelvo::ShownChanges::mark();
                runtime.eventHandled();
            }
            bestCompare = std::min(bestCompare, t.nsecsElapsed());
        }
        std::printf("refresh %.6f %.6f\n", double(bestRefresh) / kBatch / 1e6,
                    double(bestCompare) / kBatch / 1e6);
    });
    view->installEventFilter(&first);
    if (view->hasPainted()) first.painted();  // the host paints a first window as it shows it
    return app.exec();
}

struct Sample {
    double ms = 0;
    long rssKb = 0;
    double repaintMs = -1, cardMs = -1;
    double refreshMs = -1, compareMs = -1;
};

Sample runChild(const QString& self, const QString& kind) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(self, {"--child", kind});
    Sample s;
    // The time to the first paint is when its line arrives, not when the child has finished.
    p.waitForReadyRead(60000);
    s.ms = double(t.nsecsElapsed()) / 1e6;
    p.waitForFinished(60000);
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("painted ")) s.rssKb = line.mid(8).toLong();
        if (line.startsWith("repaint ")) {
            const QList<QByteArray> ms = line.mid(8).split(' ');
            s.repaintMs = ms.value(0).toDouble();
            s.cardMs = ms.value(1).toDouble();
        }
        if (line.startsWith("refresh ")) {
            const QList<QByteArray> ms = line.mid(8).split(' ');
            s.refreshMs = ms.value(0).toDouble();
            s.compareMs = ms.value(1).toDouble();
        }
    }
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return QByteArray(argv[2]) == "table" ? tableChild(argc, argv) : minimalChild(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> minimalMs, tableMs, repaintMs, cardMs, minimalRss, tableRss, refreshMs, compareMs;
    for (int i = 0; i < runs; ++i) {
        const Sample m = runChild(self, "minimal");
        const Sample t = runChild(self, "table");
        minimalMs.push_back(m.ms), minimalRss.push_back(m.rssKb);
        tableMs.push_back(t.ms), tableRss.push_back(t.rssKb), repaintMs.push_back(t.repaintMs);
        cardMs.push_back(t.cardMs);
        refreshMs.push_back(t.refreshMs), compareMs.push_back(t.compareMs);
    }
    const double mMs = median(minimalMs), tMs = median(tableMs);
    const double mRss = median(minimalRss) / 1024, tRss = median(tableRss) / 1024;
    std::printf("platform %s, %d runs each (medians)\n", qgetenv("QT_QPA_PLATFORM").constData(), runs);
    std::printf("start to first paint: minimal window %.1f ms, table window %.1f ms, ratio %.2f\n", mMs, tMs,
                tMs / mMs);
    std::printf("peak RSS: minimal window %.1f MB, table window %.1f MB, difference %.1f MB\n", mRss, tRss,
                tRss - mRss);
    const double full = median(repaintMs), one = median(cardMs);
    std::printf("repaint of the dealt table: whole window %.3f ms, one card %.3f ms, %.1fx cheaper\n", full,
                one, one > 0 ? full / one : 0.0);
    std::printf(
        "refresh after an event that changed nothing shown: %.3f us; the window's whole sync it skips: "
        "%.3f us\n",
        median(refreshMs) * 1000, median(compareMs) * 1000);
    return 0;
}
