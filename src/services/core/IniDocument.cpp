#include "services/core/IniDocument.h"

#include <sys/mman.h>

#include <QHash>
#include <algorithm>
#include <new>
#include <tuple>
#include <utility>

#include "services/Settings.h"

namespace qelvo {

namespace {

bool isBlank(QByteArrayView raw) {
    return std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

bool loneSurrogate(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate()) return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate()) return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

void appendCodeUnit(QString& out, char16_t unit) {
    out += u"\\u";
    out += QString::number(unit, 16).rightJustified(4, u'0');
}

int hexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// A key's hash with its bits mixed, so keys that differ in a character or two spread over the table.
quint32 hashOf(const QString& key) {
    const size_t h = qHash(QStringView(key));
    quint32 x = quint32(h ^ (quint64(h) >> 32));
    x ^= x >> 16;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    x *= 0xc2b2ae35u;
    return x ^ (x >> 16);
}

}  // namespace

QString IniDocument::escape(const QString& text, bool isKey) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // A key's blanks at its ends would be trimmed away when the line is read.
        const bool keyEnd = isKey && (i == 0 || i == text.size() - 1) && c.isSpace();
        if (c == u'\\') {
            out += u"\\\\";
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c == u'\r') {
            out += u"\\r";
        } else if (c == u'\t') {
            out += u"\\t";
        } else if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0xfeff || loneSurrogate(text, i) || keyEnd) {
            appendCodeUnit(out, u);
        } else if (isKey && (c == u'=' || (i == 0 && (c == u'[' || c == u';' || c == u'#')))) {
            out += u'\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

QString IniDocument::unescape(QStringView text) {
    if (!text.contains(u'\\')) return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            c = text[++i];
            if (c == u'n') c = u'\n';
            if (c == u'r') c = u'\r';
            if (c == u't') c = u'\t';
            if (c == u'u' && i + 4 < text.size()) {
                int unit = 0;
                for (int k = 1; k <= 4 && unit >= 0; ++k) {
                    const int d = hexDigit(text[i + k]);
                    unit = d < 0 ? -1 : unit * 16 + d;
                }
                if (unit >= 0) {
                    c = QChar(char16_t(unit));
                    i += 4;
                }
            }
        }
        out += c;
    }
    return out;
}

IniDocument::IniDocument(QString section) : IniDocument({}, std::move(section)) {}

IniDocument::IniDocument(QByteArray bytes, QString section, size_t keys)
    : text_(std::move(bytes)), section_(std::move(section)) {
    Q_ASSERT(text_.size() < qsizetype(kNone));
    size_t size = 16;
    while (size * 3 < keys * 4) size *= 2;
    slots_.assign(size, Slot{kNone, 0});
    Reading probe;
    scan([&](Line line, Kind kind, const Reading& r) {
        if (kind == Kind::Entry) index(r.key, line, probe);
        if (kind == Kind::OtherHeader && headerEnd_ >= 0 && sectionEnd_ < 0) sectionEnd_ = line.start;
        if (kind == Kind::OurHeader) std::tie(headerEnd_, sectionEnd_) = std::pair(line.end, -1);
    });
    if (headerEnd_ >= 0 && sectionEnd_ < 0) sectionEnd_ = text_.size();
}

void* IniDocument::mapPages(size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

void IniDocument::unmapPages(void* pages, size_t bytes) { ::munmap(pages, bytes); }

IniDocument::Kind IniDocument::read(Line line, bool ours, Reading& r) const {
    QByteArrayView view = QByteArrayView(text_).sliced(line.start, line.end - line.start);
    if (view.endsWith('\r')) view.chop(1);
    if (line.start == 0 && view.startsWith("\xef\xbb\xbf")) view = view.sliced(3);
    if (std::all_of(view.begin(), view.end(), [](char c) { return uchar(c) < 0x80; })) {
        r.text.resize(view.size());
        std::copy(view.begin(), view.end(), r.text.data());
    } else if (view.isValidUtf8()) {
        r.text = QString::fromUtf8(view);
    } else {
        return Kind::Other;  // a line in another encoding costs that line only; it stays as it was
    }
    const QStringView text(r.text);
    const QStringView trimmed = text.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && trimmed.size() >= 2) {
        const QStringView name = trimmed.sliced(1, trimmed.size() - 2).trimmed();
        const bool same = name.size() == section_.size() &&
                          std::equal(name.begin(), name.end(), section_.begin(),
                                     [](QChar a, QChar b) { return foldChar(a) == foldChar(b); });
        return same ? Kind::OurHeader : Kind::OtherHeader;
    }
    if (!ours || trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return Kind::Other;
    r.eq = -1;
    for (qsizetype i = 0; i < text.size() && r.eq < 0; ++i) {
        if (text[i] == u'\\')
            ++i;
        else if (text[i] == u'=')
            r.eq = i;
    }
    if (r.eq < 0) return Kind::Other;
    const QStringView key = text.first(r.eq).trimmed();
    if (key.contains(u'\\')) {
        r.key = unescape(key);
    } else {
        r.key.resize(key.size());
        std::copy(key.begin(), key.end(), r.key.data());
    }
    for (QChar& c : r.key) c = foldChar(c);
    return Kind::Entry;
}

// Calls visit(line, kind, reading) in order for every line that may be a header or, in our section, an
// entry; the lines between are of no kind the document uses, and are skipped without a look.
template <class Visit>
void IniDocument::scan(Visit&& visit) const {
    Reading r;
    bool ours = false;
    qsizetype from = 0;
    qsizetype bracket = -2, equals = -2;  // the next "[" and "=" from the line on; -1: none left
    auto next = [&](qsizetype& at, char c) {
        if (at != -1 && at < from) at = text_.indexOf(c, from);
        return at;
    };
    while (from <= text_.size()) {
        qsizetype at = next(bracket, '[');
        if (ours) {
            const qsizetype eq = next(equals, '=');
            if (eq >= 0 && (at < 0 || eq < at)) at = eq;
        }
        if (at < 0) break;
        const qsizetype start = text_.lastIndexOf('\n', at) + 1;
        qsizetype end = text_.indexOf('\n', at);
        if (end < 0) end = text_.size();
        const Kind kind = read({start, end}, ours, r);
        if (kind == Kind::OurHeader || kind == Kind::OtherHeader) ours = kind == Kind::OurHeader;
        visit(Line{start, end}, kind, r);
        from = end + 1;
    }
}

size_t IniDocument::find(const QString& key, quint32 hash, Reading& r, QByteArrayView same) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.line == kNone) return i;
        if (slot.hash != hash) continue;
        qsizetype end = text_.indexOf('\n', slot.line);
        if (end < 0) end = text_.size();
        const QByteArrayView raw = QByteArrayView(text_).sliced(slot.line, end - slot.line);
        if (!same.isNull() && raw == same) return i;
        read({slot.line, end}, true, r);
        if (r.key == key) return i;
    }
}

void IniDocument::index(const QString& key, Line line, Reading& probe) {
    if ((used_ + 1) * 4 > slots_.size() * 3) {
        // Grown by the stored hashes: no line is read again.
        std::vector<Slot, PageAllocator<Slot>> old(slots_.size() * 2, Slot{kNone, 0});
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.line == kNone) continue;
            size_t i = slot.hash & mask;
            while (slots_[i].line != kNone) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }
    const quint32 hash = hashOf(key);
    // A line the same byte for byte as the key's last holds the same key: no need to read that one.
    Slot& slot =
        slots_[find(key, hash, probe, QByteArrayView(text_).sliced(line.start, line.end - line.start))];
    if (slot.line == kNone) ++used_;
    slot = {quint32(line.start), hash};
}

std::optional<QString> IniDocument::value(const QString& key) const {
    const QString folded = foldName(key);
    Reading r;
    const Slot& slot = slots_[find(folded, hashOf(folded), r)];
    if (slot.line == kNone) return std::nullopt;
    return unescape(QStringView(r.text).sliced(r.eq + 1));
}

QByteArray IniDocument::entryLine(const QString& key, const QString& value, bool crlf) const {
    QByteArray raw = (escape(key, true) + u'=' + escape(value, false)).toUtf8();
    if (crlf) raw += '\r';
    return raw;
}

void IniDocument::set(const QString& key, const QString& value) { apply({SettingEdit{key, value}}); }

bool IniDocument::remove(const QString& key) { return apply({SettingEdit{key, std::nullopt}}); }

bool IniDocument::apply(const std::vector<SettingEdit>& edits) {
    // Each key's end state: its last value (or none), and whether its lines in the text go first.
    struct End {
        const SettingEdit* set;
        bool removed;
    };
    std::vector<QString> order;
    QHash<QString, End> ends;
    bool changed = false;
    for (const SettingEdit& e : edits) {
        const QString folded = foldName(e.key);
        const auto it = ends.find(folded);
        if (e.value) {
            // A key that gets a line anew comes after the new lines made before it.
            if (it != ends.end() && !it->set) order.erase(std::find(order.begin(), order.end(), folded));
            if (it == ends.end() || !it->set) order.push_back(folded);
            ends[folded].set = &e;
            changed = true;
            continue;
        }
        // A removal of a key that is not there changes nothing.
        const bool there = it != ends.end() ? it->set || (!it->removed && value(e.key)) : bool(value(e.key));
        if (!there) continue;
        if (it == ends.end()) order.push_back(folded);
        ends[folded] = End{nullptr, true};
        changed = true;
    }
    std::vector<QString> gone;
    std::vector<const SettingEdit*> sets;
    for (const QString& folded : order) {
        const End& end = ends[folded];
        if (end.removed) gone.push_back(folded);
        if (end.set) sets.push_back(end.set);
    }
    // Removals are rare (the cheat keys): a pass of their own keeps the sets' splicing simple.
    if (!gone.empty()) removeAll(gone);
    if (!sets.empty()) setAll(sets);
    return changed;
}

void IniDocument::setAll(const std::vector<const SettingEdit*>& sets) {
    const QByteArrayView text(text_);
    struct Splice {
        qsizetype from, to;
        QByteArray bytes;
    };
    std::vector<Splice> splices;
    // The new keys, and where each one's line lies in the last splice's bytes.
    std::vector<std::pair<const SettingEdit*, Line>> added;
    Reading r;
    for (const SettingEdit* e : sets) {
        const QString folded = foldName(e->key);
        const Slot& slot = slots_[find(folded, hashOf(folded), r)];
        if (slot.line == kNone) {
            added.push_back({e, {}});
            continue;
        }
        // The key's line changes, its line break stays.
        qsizetype end = text_.indexOf('\n', slot.line);
        if (end < 0) end = text_.size();
        splices.push_back(
            {slot.line, end, entryLine(e->key, *e->value, end > slot.line && text[end - 1] == '\r')});
    }
    qsizetype newHeaderEnd = -1;  // in the new section's bytes
    if (!added.empty()) {
        qsizetype at = text.size();
        QByteArray bytes;
        bool crlf = false;
        if (headerEnd_ >= 0) {
            // Into the last section of ours, after its last line that is not blank.
            qsizetype last = sectionEnd_ - 1;
            while (last >= headerEnd_ && (text[last] == ' ' || (text[last] >= '\t' && text[last] <= '\r')))
                --last;
            at = last < headerEnd_ ? headerEnd_ : text_.indexOf('\n', last);
            if (at < 0) at = text_.size();
            crlf = at > 0 && text[at - 1] == '\r';
        } else {
            // A new section at the end, after a blank line, and the file still ends with a line break.
            if (!text.isEmpty() && !text.endsWith('\n')) bytes += '\n';
            const QByteArrayView lines = text.first(text.size() - (text.endsWith('\n') ? 1 : 0));
            if (!text.isEmpty() && !isBlank(lines.sliced(lines.lastIndexOf('\n') + 1))) bytes += '\n';
            bytes += '[' + section_.toUtf8() + ']';
            newHeaderEnd = bytes.size();
        }
        for (auto& [e, line] : added) {
            bytes += '\n';
            line.start = bytes.size();
            bytes += entryLine(e->key, *e->value, crlf);
            line.end = bytes.size();
        }
        if (headerEnd_ < 0) bytes += '\n';
        splices.push_back({at, at, bytes});
    }
    // A line replaced at the end of our section comes before the new lines after it.
    std::stable_sort(splices.begin(), splices.end(),
                     [](const Splice& a, const Splice& b) { return a.from < b.from; });
    qsizetype size = text.size();
    for (const Splice& s : splices) size += s.bytes.size() - (s.to - s.from);
    QByteArray out;
    out.reserve(size);
    qsizetype copied = 0;
    std::vector<qsizetype> starts, shifts;  // each splice's place, and how far it moved what follows
    for (const Splice& s : splices) {
        out += text.sliced(copied, s.from - copied);
        out += s.bytes;
        copied = s.to;
        starts.push_back(s.from);
        shifts.push_back(out.size() - s.to);
    }
    out += text.sliced(copied);
    Q_ASSERT(out.size() < qsizetype(kNone));

    // The index follows the text without reading a line again: a place moves with the splices before
    // it (with those at it too, for the end of a section, which grows by what was put there).
    auto moved = [&](qsizetype at, bool end) {
        const auto next = end ? std::upper_bound(starts.begin(), starts.end(), at)
                              : std::lower_bound(starts.begin(), starts.end(), at);
        return next == starts.begin() ? at : at + shifts[size_t(next - starts.begin() - 1)];
    };
    // The new lines' bytes begin where the splices before them moved their place (they insert, the
    // others replace lines, which are never empty).
    qsizetype base = 0;
    if (!added.empty()) {
        const auto it =
            std::find_if(splices.begin(), splices.end(), [](const Splice& s) { return s.from == s.to; });
        base = it->from + (it == splices.begin() ? 0 : shifts[size_t(it - splices.begin() - 1)]);
    }
    for (Slot& slot : slots_)
        if (slot.line != kNone) slot.line = quint32(moved(slot.line, false));
    if (headerEnd_ >= 0) {
        headerEnd_ = moved(headerEnd_, false);
        sectionEnd_ = moved(sectionEnd_, true);
    } else if (newHeaderEnd >= 0) {
        headerEnd_ = base + newHeaderEnd;
        sectionEnd_ = out.size();
    }
    text_ = std::move(out);
    Reading probe;
    for (const auto& [e, line] : added) {
        const QString folded = foldName(e->key);
        index(folded, {base + line.start, base + line.end}, probe);
    }
}

void IniDocument::reset(QByteArray text, size_t keys) {
    // The old index goes first, so the two are never held at once.
    decltype(slots_)().swap(slots_);
    text_ = QByteArray();
    *this = IniDocument(std::move(text), section_, keys);
}

void IniDocument::removeAll(const std::vector<QString>& folded) {
    // Every line of a key goes, or an older one would come back.
    const QByteArrayView text(text_);
    QByteArray out;
    out.reserve(text.size());
    qsizetype copied = 0;
    bool lastLine = false;
    scan([&](Line line, Kind kind, const Reading& r) {
        if (kind != Kind::Entry || std::find(folded.begin(), folded.end(), r.key) == folded.end()) return;
        out += text.sliced(copied, line.start - copied);
        copied = std::min(line.end + 1, text.size());
        lastLine = line.end == text.size();
    });
    out += text.sliced(copied);
    // The last line went with the line break before it.
    if (lastLine && out.endsWith('\n')) out.chop(1);
    reset(std::move(out), used_);
}

}  // namespace qelvo
