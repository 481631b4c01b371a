#include "services/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtDebug>
#include <algorithm>
#include <iterator>
#include <vector>

#include "services/core/RegularFile.h"

namespace qelvo {

namespace {

const OptionKey kOptions[] = {
    {u"几副牌", u"1"},
    {u"牌背", u"10"},
    {u"牌背图片", u""},
    {u"SSTS", u"0"},
    {u"万能牌", u"0"},
    {u"万能牌数", u"0"},
    {u"动画模式", u"1"},
    {u"显示牌数", u"0"},
    {u"老板键", u"2"},
    {u"提示", u"System Tray"},
    {u"双击出牌", u"2"},
    {u"双击扣牌", u"1"},
    {u"拖动出牌", u"0"},
    {u"左难度", u"3"},
    {u"上难度", u"2"},
    {u"右难度", u"2"},
    {u"ZM", u"逗你玩"},
    {u"SM", u"小二黑"},
    {u"YM", u"好大胆"},
    {u"名字", u""},
    {u"路径", u""},
    {u"颜色索引", u"0"},
    {u"红", u"0"},
    {u"绿", u"0"},
    {u"蓝", u"0"},
    {u"自动调整", u"2"},
    {u"SPP", u"0"},
    {u"关闭", u"False"},
    // Records.
    {u"单回合名", u"tarnevik"},
    {u"单回合点", u"2"},
    {u"单局名", u"tarnevik"},
    {u"单局点", u"165"},
    {u"左单局级别", u""},
    {u"上单局级别", u""},
    {u"右单局级别", u""},
    {u"DJL", u""},
    {u"左单回合级别", u""},
    {u"上单回合级别", u""},
    {u"右单回合级别", u""},
    {u"DHHL", u""},
    // Cheats.
    {u"Basic Cheats", u""},
    {u"Premium Cheats", u""},
};

// Every value of the game lives in this section.
const QString kSection = QStringLiteral("option");

// Larger than any settings file the program writes; a bigger one is not ours.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// --- The file format: "[section]" lines and "key=value" lines, UTF-8. A backslash escapes line breaks
// ("\n", "\r"), itself, and the characters that would end a key or start a section or comment, so any
// text survives a round trip.

QString escape(const QString& text, bool isKey) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += u"\\\\";
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c == u'\r') {
            out += u"\\r";
        } else if (isKey && (c == u'=' || (i == 0 && (c == u'[' || c == u';' || c == u'#')))) {
            out += u'\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

QString unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            c = text[++i];
            if (c == u'n') c = u'\n';
            if (c == u'r') c = u'\r';
        }
        out += c;
    }
    return out;
}

struct Section {
    QString name;                                      // folded
    std::vector<std::pair<QString, QString>> entries;  // folded key, value
};

using IniFile = std::vector<Section>;

IniFile parse(const QByteArray& bytes) {
    IniFile ini;
    if (bytes.contains('\0')) return ini;  // binary junk, not a text file
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return ini;

    Section* current = nullptr;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#')) continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = foldName(trimmed.sliced(1, trimmed.size() - 2).trimmed().toString());
            current = nullptr;
            for (Section& s : ini)
                if (s.name == name) current = &s;
            if (!current) current = &ini.emplace_back(Section{name, {}});
            continue;
        }
        if (!current) continue;  // a key before any section belongs to no one
        qsizetype eq = -1;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == u'\\') {
                ++i;
            } else if (line[i] == u'=') {
                eq = i;
                break;
            }
        }
        if (eq < 0) continue;
        const QString key = foldName(unescape(line.first(eq).trimmed()));
        const QString value = unescape(line.sliced(eq + 1));
        auto& entries = current->entries;
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
        if (it != entries.end())
            it->second = value;  // the last spelling of a key wins, as it was written last
        else
            entries.emplace_back(key, value);
    }
    return ini;
}

QByteArray serialize(const IniFile& ini) {
    QString text;
    for (const Section& s : ini) {
        if (s.entries.empty()) continue;
        if (!text.isEmpty()) text += u'\n';
        text += u'[' + s.name + QStringLiteral("]\n");
        for (const auto& [key, value] : s.entries)
            text += escape(key, true) + u'=' + escape(value, false) + u'\n';
    }
    return text.toUtf8();
}

IniFile readIni(const QString& path) {
    const auto bytes = readRegularFile(path, kMaxFileBytes + 1);
    if (!bytes || bytes->size() > kMaxFileBytes) return {};
    return parse(*bytes);
}

void writeIni(const QString& path, const IniFile& ini) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        qWarning("Settings: cannot create the folder of %s", qPrintable(path));
        return;
    }
    // QSaveFile syncs before it renames, so the value is on disk when save() returns and a crash
    // never leaves half a file.
    QSaveFile file(path);
    const QByteArray bytes = serialize(ini);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qWarning("Settings: cannot write %s", qPrintable(path));
}

Section& optionSection(IniFile& ini) {
    for (Section& s : ini)
        if (s.name == kSection) return s;
    return ini.emplace_back(Section{kSection, {}});
}

}  // namespace

QString foldName(const QString& name) {
    QString folded = name;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

const OptionKey* optionKeys(int* count) {
    if (count) *count = static_cast<int>(std::size(kOptions));
    return kOptions;
}

QString optionDefault(const QString& key) {
    const QString folded = foldName(key);
    for (const OptionKey& option : kOptions) {
        const QString name = QString::fromUtf16(option.key);
        if (foldName(name) == folded) return QString::fromUtf16(option.defaultValue);
    }
    return {};
}

QString Settings::get(const QString& key) const { return get(key, optionDefault(key)); }

// --- FileSettings: the file is read again on every value() so a second store on the same file, or
// another copy of the program, is never out of date; the file is small.

FileSettings::FileSettings(QString filePath) : path_(std::move(filePath)) {}

QString FileSettings::defaultPath(const QString& applicationName) {
    const QString app = foldName(applicationName);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(app + u'/' + app + QStringLiteral(".ini"));
}

std::optional<QString> FileSettings::value(const QString& key) const {
    const QString folded = foldName(key);
    IniFile ini = readIni(path_);
    for (const auto& [k, v] : optionSection(ini).entries)
        if (k == folded) return v;
    return std::nullopt;
}

void FileSettings::save(const QString& key, const QString& value) {
    const QString folded = foldName(key);
    IniFile ini = readIni(path_);
    auto& entries = optionSection(ini).entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == folded; });
    if (it != entries.end())
        it->second = value;
    else
        entries.emplace_back(folded, value);
    writeIni(path_, ini);
}

void FileSettings::remove(const QString& key) {
    const QString folded = foldName(key);
    IniFile ini = readIni(path_);
    auto& entries = optionSection(ini).entries;
    const auto removed = std::erase_if(entries, [&](const auto& e) { return e.first == folded; });
    if (removed) writeIni(path_, ini);
}

// --- MemorySettings

std::optional<QString> MemorySettings::value(const QString& key) const {
    const auto it = values_.find(foldName(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettings::save(const QString& key, const QString& value) { values_[foldName(key)] = value; }

void MemorySettings::remove(const QString& key) { values_.erase(foldName(key)); }

}  // namespace qelvo
