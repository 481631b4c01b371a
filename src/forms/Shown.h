#pragma once
// Properties the view shows. Assigning one a value other than the one it holds counts a change, so
// the view can tell in one comparison that an event (a timer tick, most often) changed nothing on
// screen and skip its refresh. Reading is as for a plain member: it converts to `const T&`, and
// `->` reaches the value's own members (`label->Caption->isEmpty()`, `image->Picture->name`).
//
// Every property the view shows is one: places, visibility, captions, colours, fonts, pictures, the
// form's own title and size, the menus' states. The input controls' value setters and any control
// added, removed or moved in the z-order count a change too. Tags and timers are not shown: plain.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace qelvo {

// The changes made to shown properties so far, on every form of the program. The view remembers the
// count it last showed; the same count means nothing it shows has changed.
class ShownChanges {
  public:
    static std::uint64_t count() { return count_; }
    static void mark() { ++count_; }

  private:
    static inline std::uint64_t count_ = 0;
};

template <class T>
class Shown {
  public:
    Shown() = default;
    Shown(T value) : value_(std::move(value)) {}
    // Copies (control-array elements) are new controls: adding them to the form counts as a change.
    Shown(const Shown&) = default;

    Shown& operator=(const Shown& other) { return *this = other.value_; }
    // Taken by reference: a value equal to the one held (most assignments, at every tick) is compared
    // and left, without copying it first.
    Shown& operator=(const T& value) {
        if (!same(value_, value)) {
            // A text is copied here and swapped in: QString's own copy-assignment is a call into the
            // library, this is a few inline instructions, and thousands of captions change a game.
            if constexpr (std::is_same_v<T, QString>) {
                T copy(value);
                value_.swap(copy);
            } else {
                value_ = value;
            }
            ShownChanges::mark();
        }
        return *this;
    }
    Shown& operator=(T&& value) {
        if (!same(value_, value)) {
            value_ = std::move(value);
            ShownChanges::mark();
        }
        return *this;
    }
    // One member of the value (a font's size or weight), counted only when it differs.
    template <class C, class M, class V>
    requires std::is_same_v<C, T>
    void set(M C::*member, V&& v) {
        if (value_.*member == v) return;
        value_.*member = std::forward<V>(v);
        ShownChanges::mark();
    }
    // The value to change in place (an entry added to a list): counted as a change whatever is done.
    T& edit() {
        ShownChanges::mark();
        return value_;
    }
    Shown& operator+=(const T& d) { return *this = value_ + d; }
    Shown& operator-=(const T& d) { return *this = value_ - d; }
    void clear() { *this = T(); }
    void reset() { *this = T(); }

    const T& value() const { return value_; }
    operator const T&() const { return value_; }
    // A text becomes a view only when asked by name: a second implicit conversion would make
    // `QString(caption)` ambiguous where QString is made from a view too (Qt 6.8). Readers of numbers
    // take a QString as well as a view.
    explicit operator QStringView() const requires std::is_same_v<T, QString> { return value_; }
    // Pictures (shared handles) keep their own `->`; anything else is reached through its address.
    decltype(auto) operator->() const {
        if constexpr (requires(const T& t) { t.operator->(); })
            return (value_);
        else
            return &value_;
    }
    explicit operator bool() const requires std::is_class_v<T> && std::is_constructible_v<bool, const T&> {
        return bool(value_);
    }

    friend bool operator==(const Shown& a, const Shown& b) { return a.value_ == b.value_; }
    template <class U>
    requires(!std::is_same_v<U, Shown>) && requires(const T& t, const U& u) { t == u; }
    friend bool operator==(const Shown& a, const U& b) { return a.value_ == b; }

  private:
    // Texts that share their characters (a caption set again from the same shared text, most often)
    // are equal without comparing them; others of one length are compared as their UTF-16 units, as
    // QString's equality does, without its general comparison. Captions are mostly a character or
    // two: those are compared here, unit by unit, rather than by a call into the C library.
    static bool same(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, QString>) {
            const qsizetype n = a.size();
            if (n != b.size()) return false;
            // Where the characters lie, as held: constData() would first trade a null text for Qt's
            // shared empty one. Of one length at one place is the same text; an empty text with
            // another place compares no unit below and is equal too.
            const char16_t* x = a.data_ptr().data();
            const char16_t* y = b.data_ptr().data();
            if (x == y) return true;
            if (n > kShortText) return std::memcmp(x, y, std::size_t(n) * sizeof(char16_t)) == 0;
            for (qsizetype i = 0; i < n; ++i)
                if (x[i] != y[i]) return false;
            return true;
        } else {
            return a == b;
        }
    }
    static constexpr qsizetype kShortText = 8;
    T value_{};
};

}  // namespace qelvo
