#include "table/TableLoad.h"

#include <cmath>
#include <exception>

#include "forms/Val.h"
#include "services/SettingValues.h"
#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

// The load step goes on when one of its statements fails: the failing one is skipped.
template <class F>
void step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The card back: a whole number 0 to 10; anything else, text that holds no number included (which
// would read as 0, a valid back), means 10, a random built-in back.
int cardBackSetting(const Settings& s) { return settingInt(s, QStringLiteral("牌背"), 10, 0, 10); }

}  // namespace

void Form_Load(Game& g) {
    TableForm& f = g.table;
    Settings& s = g.settings();

    step([&] { f.ImgHS[0]->Picture = f.Image2->Picture; });
    step([&] {
        if (s.get("Basic cheats", QString()) == kCheatOnMark) {
            SetCheatState(g, 3);
            if (s.get("Premium cheats", QString()) == kCheatOnMark) f.Lbljilu21->Tag = QStringLiteral("1");
        }
    });
    step([&] { g.sv.random.Randomize(); });
    step([&] {
        f.BackColor = RGB(0, 128, 0);
        f.Frame4->BackColor = RGB(0, 128, 0);
        f.LblTSY->font.bold = true;
    });
    f.PointsFileChecked = false;
    step([&] {
        const QString custom = s.get(QStringLiteral("牌背图片"), QString());
        if (!custom.isEmpty() && !ProgramFolder::isRegularFile(custom)) {
            s.save(QStringLiteral("牌背"), QStringLiteral("0"));
            s.save(QStringLiteral("牌背图片"), QString());
        }
    });
    step([&] { f.Lbljilu16->Caption = NumText(settingInt(s, QStringLiteral("几副牌"), 1, 1, kMaxDecks)); });
    step([&] {
        const int decks = f.decks();
        const bool stretch = cardBackSetting(s) == 9;
        for (int i = 1; i <= decks * kCardsPerDeck; ++i) {
            f.Imgmi[i]->Left = f.Imgmi[i - 1]->Left + (i % decks == 0 ? 20 : 0);
            f.Imgmi[i]->Top = f.Imgmi[i - 1]->Top;
            if (stretch) f.Imgmi[i]->Stretch = true;
        }
    });
    step([&] {
        for (int i = 0; i < kCardsPerDeck; ++i) f.Face[i]->Tag = QStringLiteral("0");
    });
    step([&] { f.putOutMarkers(); });
    step([&] { PlaceCentrePanel(g, 4710, 3960); });
    f.TableReady = false;
    f.HumanMayAct = false;
    step([&] { f.Shape2->Left = -1000; });
    step([&] { f.LblCXKS->font.size = 13; });
    step([&] {
        f.LblQK->Visible = false;
        f.ImgDB[2]->Visible = false;
    });
    f.CoverAllMode = false;
    for (Seat seat : kComputerSeats) f.savedTurnInterval(seat) = 1000;
    step([&] {
        const int back = cardBackSetting(s);
        if (back == 10) {
            f.Lbljilu5->Caption = NumText(int(std::floor(g.Rnd() * 10)));
        } else if (back < 9) {
            f.Lbljilu5->Caption = NumText(back);
        } else {
            f.Lbljilu5->Caption = QStringLiteral("9");
            const QString custom = s.get(QStringLiteral("牌背图片"), QString());
            if (!custom.isEmpty() && ProgramFolder::isRegularFile(custom)) {
                // An unreadable picture leaves the built-in back in place.
                if (Picture p = g.sv.pictures.load(custom)) f.ImgF[9]->Picture = p;
                const int mode = settingInt(s, QStringLiteral("动画模式"), 1, 1, 3);
                // Kept as a double: the count is user-editable text and may not fit an int.
                const double shown = Val(s.get(QStringLiteral("SSTS"), 0));
                if (mode != 3 && shown < 3) {
                    ShowTip(g, QStringLiteral("自定义牌背可能造成闪烁"),
                            QStringLiteral("可以关闭动画以解决问题。"));
                    s.save(QStringLiteral("SSTS"), NumText(shown + 1));
                }
            }
        }
    });
    step([&] {
        const int wild = settingInt(s, QStringLiteral("万能牌数"), 0, 0, 13);
        if (wild > 0) {
            f.Lbljilu12->Caption = NumText(wild);
            f.Lbljilu13->Caption = NumText(wild);
        }
        if (f.Lbljilu12->Caption == QLatin1String("0")) f.Lbljilu12->Caption = QStringLiteral("-1");
        if (f.Lbljilu13->Caption == QLatin1String("0")) f.Lbljilu13->Caption = QStringLiteral("-1");
    });
    step([&] {
        if (cardBackSetting(s) == 9) {
            for (Seat seat : kComputerSeats)
                for (int i = 0; i < 5; ++i) f.hand(seat)[i]->Stretch = true;
            for (Seat seat : kTurnOrder) f.coveredPile(seat)->Stretch = true;
        }
    });
    f.NextPileSlot = 1;
}

void wireTableLoad(Game& g) {
    g.table.onLoad = [&g] { Form_Load(g); };
}

}  // namespace qelvo
