// Whole seeded games played by the scripted human must go exactly as they went when the digests
// below were recorded: after every timer tick and every move, the state of every window (each
// control's caption, tag, picture, place, visibility and z-order, each timer's interval and state),
// the virtual time and the number of random draws are folded into one digest per option mix.
//
// The digests are recorded behaviour, not derived from the rules. Work that must not change the
// games (speed-ups, clean-ups) keeps them. A change to a digest is a deliberate change of behaviour:
// to re-record, run with QELVO_RECORD_DIGESTS=1, which prints each mix's new value, and paste it in
// the table below together with the change that caused it.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdio>

#include "forms/Form.h"
#include "support/AutoPlayer.h"
#include "support/CaseName.h"
#include "table/Options.h"

namespace qelvo {
namespace {

using testing::AutoPlayer;
using testing::GameFixture;

// FNV-1a over everything a window shows or a handler may read back.
class Digest {
  public:
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
    }
    void add(const QString& s) {
        add(qint64(s.size()));
        add(s.constData(), std::size_t(s.size()) * sizeof(QChar));
    }
    template <class T>
    void add(T value) requires std::is_arithmetic_v<T> {
        add(&value, sizeof value);
    }
    template <class T>
    void add(const Shown<T>& shown) {
        add(shown.value());
    }
    void add(Color c) { add(c.r), add(c.g), add(c.b); }
    void add(const Picture& p) { add(p ? p->name : QStringLiteral("\x01none")); }
    void add(const Font& f) { add(f.name), add(f.size), add(f.bold); }
    quint64 value() const { return h_; }

  private:
    quint64 h_ = 0xcbf29ce484222325ull;
};

void addVisual(Digest& d, const Form& form, const Visual* v) {
    d.add(v->name()), d.add(v->index()), d.add(int(v->kind()));
    d.add(v->Tag), d.add(v->Left), d.add(v->Top), d.add(v->Width), d.add(v->Height);
    d.add(v->Visible), d.add(v->Enabled), d.add(v->ToolTipText), d.add(v->MousePointer);
    switch (v->kind()) {
        case Kind::Label: {
            auto* l = static_cast<const Label*>(v);
            d.add(l->Caption), d.add(l->ForeColor), d.add(l->BackColor), d.add(l->BackStyle), d.add(l->font);
            break;
        }
        case Kind::Image:
            d.add(static_cast<const Image*>(v)->Picture);
            break;
        case Kind::Shape: {
            auto* s = static_cast<const Shape*>(v);
            d.add(s->BackColor), d.add(s->BackStyle), d.add(s->BorderColor), d.add(s->BorderStyle);
            break;
        }
        case Kind::Line: {
            auto* l = static_cast<const Line*>(v);
            d.add(l->X1), d.add(l->Y1), d.add(l->X2), d.add(l->Y2), d.add(l->BorderColor);
            break;
        }
        case Kind::PictureBox:
            d.add(static_cast<const PictureBox*>(v)->Picture);
            break;
        case Kind::Frame:
            d.add(static_cast<const Frame*>(v)->Caption);
            break;
        case Kind::TextBox:
            d.add(static_cast<const TextBox*>(v)->Text());
            break;
        case Kind::CommandButton:
            d.add(static_cast<const CommandButton*>(v)->Caption);
            break;
        case Kind::CheckBox:
            d.add(static_cast<const CheckBox*>(v)->Value());
            break;
        case Kind::OptionButton:
            d.add(static_cast<const OptionButton*>(v)->Value());
            break;
        case Kind::ComboBox:
            d.add(static_cast<const ComboBox*>(v)->ListIndex());
            break;
        case Kind::HScrollBar:
            d.add(static_cast<const HScrollBar*>(v)->Value());
            break;
        default:
            break;
    }
    if (v->isContainer())
        for (const Visual* child : form.children(v)) addVisual(d, form, child);
}

void addForm(Digest& d, const Form& form) {
    d.add(form.name()), d.add(form.Caption), d.add(form.Visible), d.add(form.Loaded), d.add(form.Picture);
    d.add(qint64(form.paintings.size()));
    for (const Visual* v : form.children(nullptr)) addVisual(d, form, v);
    for (const Timer* t : form.timers())
        d.add(t->name()), d.add(t->index()), d.add(t->Interval()), d.add(t->Enabled());
    for (const Menu* m : form.menus(nullptr))
        d.add(m->Caption), d.add(m->Visible), d.add(m->Enabled), d.add(m->Checked);
}

struct GameMix {
    const char* name;
    int decks, animation;
    quint64 seed;
    int games;
    quint64 digest;  // as recorded
};

const GameMix kMixes[] = {
    {"one_deck_normal", 1, 1, 20240601, 3, 0xf523c7871b4dbb6ull},
    {"one_deck_animation_off", 1, 3, 7, 3, 0x193324caed479251ull},
    {"four_decks_normal", 4, 1, 991, 2, 0x5a1df8e7c00a6489ull},
};
void PrintTo(const GameMix& m, std::ostream* os) { *os << m.name; }

class IdenticalGames : public ::testing::TestWithParam<GameMix> {};

TEST_P(IdenticalGames, PlayOutAsRecorded) {
    const GameMix& m = GetParam();
    GameFixture fx;
    fx.random = testing::ScriptedRandom(m.seed);
    fx.build().options().set(option::decks, m.decks);
    fx.g().options().set(option::animationMode, m.animation);
    AutoPlayer player(fx);
    Digest d;
    long events = 0;
    player.afterEvent = [&] {
        ++events;
        d.add(fx.clock.now()), d.add(fx.random.calls());
        for (const Form* f : fx.rt.forms()) addForm(d, *f);
    };
    ASSERT_TRUE(player.playGames(m.games)) << player.describe().toStdString();
    ASSERT_GT(events, 1000) << "the games were played event by event";
    if (qEnvironmentVariableIsSet("QELVO_RECORD_DIGESTS"))
        std::printf("%s: 0x%llxull (%ld events)\n", m.name, (unsigned long long)d.value(), events);
    EXPECT_EQ(d.value(), m.digest) << "the games of " << m.name << " went differently";
}

INSTANTIATE_TEST_SUITE_P(Mixes, IdenticalGames, ::testing::ValuesIn(kMixes), testing::CaseName());

}  // namespace
}  // namespace qelvo
