// The real program on a private X server, side by side with bare_window (built beside it: a bare Qt
// window of the table window's size drawing one line of Chinese text in the table's face):
//   - start-up to first paint: from process start to the first damage the X server sees on one of
//     its windows (damage is watched from the map on, so the server's own background fill is left
//     out); each run a fresh process of each, interleaved; the ratio is the program's median over
//     the bare window's;
//   - idle cost: CPU time and context switches of the whole process while it waits, 10 s at the
//     start dialog and 10 s at the table after the deal, the bare window measured over the same
//     seconds.
//
//   - play: CPU time per second over the 15 s after the start dialog's OK: the roulette, the deal
//     and the computer seats' turns until the table waits for the player.
//
//   bench_view [RUNS [BASELINE [SESSIONS]]]   start-up runs of each kind, interleaved (default 21),
//     and idle and play sessions of each program (default 1); medians. BASELINE is another build of
//     the program (the one before a change), run interleaved with this one; "" for none.
//   bench_view 21 "" 0   the first-paint ratio alone (bench/first_paint.sh runs it, and counts
//     instructions too).
//   bench_view --background PICTURE [RUNS [BASELINE]]   start-up until a stored background picture is
//     shown: each home's settings hold PICTURE as the table's background, stretched (the custom
//     swatch), and the time is that of the first paint of the start dialog, which is shown once the
//     start dialog's load has put the decoded picture on the table; the program's and the baseline's
//     runs interleaved, medians and their ratio (bench/stored_background.sh runs it).
// Needs Xvfb and xdotool (`./dev bench` installs them). Every run gets a fresh home.
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "PrivateDisplay.h"

namespace {

// A private X server whose windows' first paints are watched.
class XServer : public bench::PrivateDisplay {
  public:
    bool start() {
        if (!PrivateDisplay::start()) return false;
        conn_ = xcb_connect(display().toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(conn_)) return false;
        xcb_damage_query_version_reply_t* v =
            xcb_damage_query_version_reply(conn_, xcb_damage_query_version(conn_, 1, 1), nullptr);
        if (!v) return false;
        free(v);
        damageEvent_ = xcb_get_extension_data(conn_, &xcb_damage_id)->first_event;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(conn_);
        return true;
    }
    ~XServer() {
        if (conn_) xcb_disconnect(conn_);
    }

    // Waits for the first paint on a window mapped from now on, or on the `nth` window mapped; the
    // times (on `clock`) of the first map and of that paint, or none.
    struct Shown {
        double mappedMs = 0, paintedMs = 0;
    };
    std::optional<Shown> firstPaint(const QElapsedTimer& clock, int timeoutMs, size_t nth = 1) {
        std::vector<xcb_damage_damage_t> damages;
        std::optional<double> painted, mapped;
        pollfd fd{xcb_get_file_descriptor(conn_), POLLIN, 0};
        std::vector<xcb_generic_event_t*> queued;
        while (!painted && clock.elapsed() < timeoutMs) {
            xcb_generic_event_t* e = nullptr;
            if (!queued.empty()) {
                e = queued.front();
                queued.erase(queued.begin());
            } else if (!(e = xcb_poll_for_event(conn_))) {
                poll(&fd, 1, 5);
                continue;
            }
            const int type = e->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!mapped) mapped = double(clock.nsecsElapsed()) / 1e6;
                // A new damage object reports the whole window at once: a round trip later that report
                // is in, and is dropped. What follows is the program's own drawing.
                const xcb_damage_damage_t d = xcb_generate_id(conn_);
                xcb_damage_create(conn_, d, map->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
                damages.push_back(d);
                while (xcb_generic_event_t* q = xcb_poll_for_queued_event(conn_)) {
                    const auto* dn = reinterpret_cast<xcb_damage_notify_event_t*>(q);
                    if ((q->response_type & 0x7f) == damageEvent_ + XCB_DAMAGE_NOTIFY && dn->damage == d)
                        free(q);
                    else
                        queued.push_back(q);
                }
            } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY &&
                       (nth == 1 ||
                        (damages.size() >= nth &&
                         reinterpret_cast<xcb_damage_notify_event_t*>(e)->damage == damages[nth - 1]))) {
                painted = double(clock.nsecsElapsed()) / 1e6;
            }
            free(e);
        }
        for (xcb_generic_event_t* q : queued) free(q);
        for (xcb_damage_damage_t d : damages) xcb_damage_destroy(conn_, d);
        xcb_flush(conn_);
        if (!painted || !mapped) return std::nullopt;
        return Shown{*mapped, *painted};
    }

  private:
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    int damageEvent_ = 0;
};

using bench::Program;

// CPU time (ns) and context switches of every thread of a process so far.
struct Usage {
    double cpuMs = 0;
    long switches = 0;
};

Usage usageOf(qint64 pid) {
    Usage u;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile sched(tasks.filePath(task + "/schedstat"));
        if (sched.open(QIODevice::ReadOnly)) u.cpuMs += sched.readAll().split(' ').value(0).toDouble() / 1e6;
        QFile status(tasks.filePath(task + "/status"));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:"))
                u.switches += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    }
    return u;
}

// Both processes over the same seconds.
struct Idle {
    Usage program, floor;
};
Idle measureIdle(const Program& game, const Program& floor, int seconds) {
    const Usage g0 = usageOf(game.pid()), f0 = usageOf(floor.pid());
    QThread::sleep(seconds);
    const Usage g1 = usageOf(game.pid()), f1 = usageOf(floor.pid());
    return {{g1.cpuMs - g0.cpuMs, g1.switches - g0.switches},
            {f1.cpuMs - f0.cpuMs, f1.switches - f0.switches}};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One program's figures over all its runs.
struct Figures {
    Figures(QString n, QString p) : name(std::move(n)), path(std::move(p)) {}
    QString name, path;
    std::vector<double> mapped, painted;
    std::vector<double> startCpu, startSwitches, floorCpu, floorSwitches;  // per 10 s at the start dialog
    std::vector<double> playCpu;                                           // per second of play
    std::vector<double> tableCpu, tableSwitches;                           // per 10 s at the dealt table
};

constexpr int kIdleSeconds = 10;
constexpr int kPlaySeconds = 15;

// One session of a program beside the bare window: the start dialog idle, then a name and OK, the
// roulette, the deal and the computer seats' turns until the table waits for the player, then the
// table idle.
void session(XServer& x, const QString& bare, Figures& f) {
    Program floor(x, bare, {});
    QElapsedTimer clock;
    clock.start();
    Program real(x, f.path, {});
    x.firstPaint(clock, 20000);
    QThread::sleep(2);  // the start dialog up and settled
    const Idle start = measureIdle(real, floor, kIdleSeconds);
    f.startCpu.push_back(start.program.cpuMs);
    f.startSwitches.push_back(double(start.program.switches));
    f.floorCpu.push_back(start.floor.cpuMs);
    f.floorSwitches.push_back(double(start.floor.switches));
    x.xdotool({"type", "--delay", "20", "bench"});
    const Usage before = usageOf(real.pid());
    x.xdotool({"key", "Return"});
    QThread::sleep(kPlaySeconds);
    f.playCpu.push_back((usageOf(real.pid()).cpuMs - before.cpuMs) / kPlaySeconds);
    const Idle table = measureIdle(real, floor, kIdleSeconds);
    f.tableCpu.push_back(table.program.cpuMs);
    f.tableSwitches.push_back(double(table.program.switches));
    if (!real.running()) std::printf("(%s had ended)\n", qPrintable(f.name));
}

// Start-up until the stored background `picture` is shown, for each program, runs interleaved.
int storedBackground(const QString& picture, int runs, std::vector<Figures>& programs) {
    XServer x;
    if (!x.start()) {
        std::printf("bench_view: no private X server (Xvfb with the DAMAGE extension); skipped\n");
        return 0;
    }
    // The custom swatch holding the picture, stretched to the table.
    const QByteArray settings =
        QStringLiteral("[Option]\n路径=%1\n颜色索引=8\n自动调整=2\n").arg(picture).toUtf8();
    for (int i = 0; i < runs; ++i)
        for (Figures& f : programs) {
            QElapsedTimer clock;
            clock.start();
            Program p(x, f.path, {}, settings);
            // The table's window first, then the start dialog's.
            if (const auto shown = x.firstPaint(clock, 20000, 2)) f.painted.push_back(shown->paintedMs);
        }
    std::printf("%s as the stored background, %d runs each, interleaved (medians)\n", qPrintable(picture),
                runs);
    for (const Figures& f : programs)
        std::printf("%-8s: shown %.1f ms after the start (%zu runs)\n", qPrintable(f.name), median(f.painted),
                    f.painted.size());
    if (programs.size() == 2 && median(programs[0].painted) > 0)
        std::printf("ratio program / baseline: %.3f\n",
                    median(programs[1].painted) / median(programs[0].painted));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--background") {
        std::vector<Figures> programs;
        if (argc > 4 && argv[4][0])
            programs.emplace_back(QStringLiteral("baseline"), QString::fromLocal8Bit(argv[4]));
        programs.emplace_back(QStringLiteral("program"), QCoreApplication::applicationDirPath() + "/qelvo");
        return storedBackground(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::max(1, atoi(argv[3])) : 21,
                                programs);
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const QString bare = QCoreApplication::applicationDirPath() + "/bare_window";
    if (!QFile::exists(bare)) {
        std::printf("bench_view: %s is not built\n", qPrintable(bare));
        return 1;
    }
    std::vector<Figures> programs;
    // Another build of the program (the one before a change) runs interleaved with this one.
    if (argc > 2 && argv[2][0])
        programs.emplace_back(QStringLiteral("baseline"), QString::fromLocal8Bit(argv[2]));
    programs.emplace_back(QStringLiteral("program"), QCoreApplication::applicationDirPath() + "/qelvo");
    const int sessions = argc > 3 ? std::max(0, atoi(argv[3])) : 1;
    XServer x;
    if (!x.start()) {
        std::printf("bench_view: no private X server (Xvfb with the DAMAGE extension); skipped\n");
        return 0;
    }

    // Start-up to first paint: the bare window, then each program, round after round.
    std::vector<double> floorMs, floorMap;
    for (int i = 0; i < runs; ++i) {
        {
            QElapsedTimer clock;
            clock.start();
            Program p(x, bare, {});
            if (const auto shown = x.firstPaint(clock, 20000))
                floorMs.push_back(shown->paintedMs), floorMap.push_back(shown->mappedMs);
        }
        for (Figures& f : programs) {
            QElapsedTimer clock;
            clock.start();
            Program p(x, f.path, {});
            if (const auto shown = x.firstPaint(clock, 20000))
                f.painted.push_back(shown->paintedMs), f.mapped.push_back(shown->mappedMs);
        }
    }
    const double floorPaint = median(floorMs);
    std::printf("X display %s, %d runs each, interleaved (medians)\n", x.display().toLatin1().constData(),
                runs);
    std::printf("bare window with Chinese text: mapped %.1f ms, first paint %.1f ms\n", median(floorMap),
                floorPaint);
    for (const Figures& f : programs)
        std::printf("%-8s: mapped %.1f ms, first paint %.1f ms (%.1f ms after the map), ratio %.2f\n",
                    qPrintable(f.name), median(f.mapped), median(f.painted),
                    median(f.painted) - median(f.mapped),
                    floorPaint > 0 ? median(f.painted) / floorPaint : 0.0);

    // Idle and play, a session of each program in turn.
    if (sessions == 0) return 0;
    for (int i = 0; i < sessions; ++i)
        for (Figures& f : programs) session(x, bare, f);
    std::printf("%d session(s) each, interleaved (medians)\n", sessions);
    for (const Figures& f : programs) {
        std::printf(
            "%-8s: idle at the start dialog %.1f ms CPU, %.1f switches per %d s (bare window %.1f ms, "
            "%.1f switches)\n",
            qPrintable(f.name), median(f.startCpu), median(f.startSwitches), kIdleSeconds, median(f.floorCpu),
            median(f.floorSwitches));
        std::printf("%-8s: play (roulette, deal, computer turns) %.2f ms CPU per second over %d s\n",
                    qPrintable(f.name), median(f.playCpu), kPlaySeconds);
        std::printf("%-8s: idle at the dealt table %.1f ms CPU, %.1f switches per %d s\n", qPrintable(f.name),
                    median(f.tableCpu), median(f.tableSwitches), kIdleSeconds);
    }
    return 0;
}
