#include "services/core/IniDocument.h"

#include <algorithm>

#include "services/Settings.h"

namespace qelvo {

namespace {

bool isBlank(const QByteArray& raw) {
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

IniDocument::IniDocument(QString section) : section_(std::move(section)), foldedSection_(foldName(section_)) {
    lines_.push_back({});
}

IniDocument::IniDocument(const QByteArray& bytes, QString section)
    : section_(std::move(section)), foldedSection_(foldName(section_)) {
    parse(bytes);
    reindex();
}

void IniDocument::parse(const QByteArray& bytes) {
    lines_.reserve(static_cast<size_t>(bytes.count('\n')) + 1);
    bool ours = false;
    qsizetype from = 0;
    while (true) {
        qsizetype end = bytes.indexOf('\n', from);
        const bool last = end < 0;
        if (last) end = bytes.size();
        Line& line = lines_.emplace_back(Line{bytes.sliced(from, end - from), Line::Other, {}, {}});
        from = end + 1;

        QByteArrayView view(line.raw);
        if (view.endsWith('\r')) view.chop(1);
        if (lines_.size() == 1 && view.startsWith("\xef\xbb\xbf")) view = view.sliced(3);
        // A line in another encoding costs that line only; it stays in the file as it was.
        if (view.isValidUtf8()) {
            const QString text = QString::fromUtf8(view);
            const QStringView trimmed = QStringView(text).trimmed();
            if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && trimmed.size() >= 2) {
                ours = foldName(trimmed.sliced(1, trimmed.size() - 2).trimmed().toString()) == foldedSection_;
                line.kind = ours ? Line::OurHeader : Line::OtherHeader;
            } else if (ours && !trimmed.isEmpty() && !trimmed.startsWith(u';') && !trimmed.startsWith(u'#')) {
                qsizetype eq = -1;
                for (qsizetype i = 0; i < text.size() && eq < 0; ++i) {
                    if (text[i] == u'\\')
                        ++i;
                    else if (text[i] == u'=')
                        eq = i;
                }
                if (eq >= 0) {
                    line.kind = Line::Entry;
                    line.key = foldName(unescape(QStringView(text).first(eq).trimmed()));
                    line.value = unescape(QStringView(text).sliced(eq + 1));
                }
            }
        }
        if (last) break;
    }
}

void IniDocument::reindex() {
    index_.clear();
    index_.reserve(static_cast<qsizetype>(lines_.size()));
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Entry) index_.insert(lines_[i].key, i);
}

std::optional<QString> IniDocument::value(const QString& key) const {
    const auto it = index_.constFind(foldName(key));
    if (it == index_.cend()) return std::nullopt;
    return lines_[*it].value;
}

QByteArray IniDocument::entryLine(const QString& key, const QString& value, bool crlf) const {
    QByteArray raw = (escape(key, true) + u'=' + escape(value, false)).toUtf8();
    if (crlf) raw += '\r';
    return raw;
}

void IniDocument::set(const QString& key, const QString& value) {
    const QString folded = foldName(key);
    const auto it = index_.constFind(folded);
    if (it != index_.cend()) {
        Line& line = lines_[*it];
        line.raw = entryLine(key, value, line.raw.endsWith('\r'));
        line.value = value;
        return;
    }
    Line entry{{}, Line::Entry, folded, value};
    // Into the last section of ours, after its last line that is not blank.
    size_t header = lines_.size();
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::OurHeader) header = i;
    if (header < lines_.size()) {
        size_t at = header + 1;
        for (size_t i = header + 1;
             i < lines_.size() && lines_[i].kind != Line::OtherHeader && lines_[i].kind != Line::OurHeader;
             ++i)
            if (!isBlank(lines_[i].raw)) at = i + 1;
        entry.raw = entryLine(key, value, lines_[at - 1].raw.endsWith('\r'));
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
        // The lines below moved down by one; no key needs hashing again.
        for (size_t& line : index_)
            if (line >= at) ++line;
        index_.insert(folded, at);
        return;
    }
    // A new section at the end, after a blank line, and the file still ends with a line break.
    if (!lines_.back().raw.isEmpty()) lines_.push_back({});
    std::vector<Line> added;
    if (lines_.size() > 1 && !isBlank(lines_[lines_.size() - 2].raw)) added.push_back({});
    added.push_back({'[' + section_.toUtf8() + ']', Line::OurHeader, {}, {}});
    entry.raw = entryLine(key, value, false);
    added.push_back(std::move(entry));
    lines_.insert(lines_.end() - 1, std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    index_.insert(folded, lines_.size() - 2);
}

bool IniDocument::remove(const QString& key) {
    // Every line of the key goes, or an older one would come back.
    const QString folded = foldName(key);
    const auto removed = std::erase_if(
        lines_, [&](const Line& line) { return line.kind == Line::Entry && line.key == folded; });
    if (removed) reindex();
    return removed > 0;
}

QByteArray IniDocument::bytes() const {
    qsizetype size = 0;
    for (const Line& line : lines_) size += line.raw.size() + 1;
    QByteArray out;
    out.reserve(size);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += '\n';
        out += lines_[i].raw;
    }
    return out;
}

}  // namespace qelvo
