#pragma once
// The options dialog loaded over a started table, and its controls as one line to compare.
#include <QString>
#include <map>
#include <memory>

#include "options/OptionsDialog.h"
#include "support/GameFixture.h"

namespace qelvo::testing {

using Store = std::map<QString, QString>;

// The table started, then the options dialog loaded over it.
struct Rig {
    GameFixture fx;
    std::unique_ptr<OptionsDialog> d;

    explicit Rig(std::map<QString, QString> stored = {}) {
        // Stored after the table's start, which would already mend a missing card-back picture.
        fx.start();
        for (const auto& [k, v] : stored) fx.settings.save(k, v);
        open();
    }
    void open() {
        d = std::make_unique<OptionsDialog>(fx.g());
        d->Load();
    }
    QString stored(const QString& key) const { return fx.settings.value(key).value_or("(missing)"); }
    // The pattern the marker frames, -1 when it is parked.
    int marker() const { return d->chosen().markerOn; }
};

// What a player sees of the dialog's controls, as one line to compare.
inline QString look(const OptionsDialog& d) {
    auto box = [](const CheckBox* c) { return QString::number(c->Value()) + (c->Enabled ? "" : "-"); };
    QString covers;
    for (auto& [i, s] : d.Shape2) covers += s->Visible ? "#" : ".";
    const ChosenOptions c = d.chosen();
    const char* backs[] = {"random", "pattern", "picture", "none"};
    return QStringLiteral(
               "play %1 cover %2 drag %3 pile %4 | decks %5 anim %6 | levels %7%8%9 | back %10 marker %11 "
               "panel %12 | wild %13 rank %14 list %15 covers %16 | boss %17 tip '%18'%19")
        .arg(box(d.Check3), box(d.Check4), box(d.Check5), box(d.Check6))
        .arg(d.Combo2->ListIndex())
        .arg(c.animation)
        .arg(c.levels[0])
        .arg(c.levels[1])
        .arg(c.levels[2])
        .arg(backs[int(c.back)])
        .arg(c.markerOn)
        .arg(d.Frame12->Visible ? "shown" : "hidden")
        .arg(box(d.Check1), d.Lbljilu2->Caption.value(), d.Combo1->Text() + (d.Combo1->Enabled ? "" : "-"),
             covers, box(d.Check2), d.Text1->Text(), d.Text1->Enabled ? "" : "-");
}

}  // namespace qelvo::testing
