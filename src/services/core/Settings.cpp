#include "services/Settings.h"

#include <iterator>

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

// --- MemorySettings

std::optional<QString> MemorySettings::value(const QString& key) const {
    const auto it = values_.find(foldName(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettings::save(const QString& key, const QString& value) { values_[foldName(key)] = value; }

void MemorySettings::remove(const QString& key) { values_.erase(foldName(key)); }

}  // namespace qelvo
