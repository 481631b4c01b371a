#pragma once
// The player at the real view, for the tests that run the program on its own window host: a key typed
// into a widget, and whether the table has dealt its round.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "table/Cards.h"
#include "table/TableForm.h"

namespace qelvo::testing {

inline void key(QWidget* w, int qtKey, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

// Whether every seat holds its five cards.
inline bool dealt(const TableForm& t) {
    for (Seat s : kTurnOrder)
        for (int i = 0; i < 5; ++i)
            if (cardIndex(t.hand(s)[i]->Tag) < 0) return false;
    return true;
}

}  // namespace qelvo::testing
