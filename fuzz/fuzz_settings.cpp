// Feeds arbitrary bytes to the settings store as its file, reads every key the game reads, then saves
// and removes one key: a fresh store must read back what was saved, and every other key unchanged; no
// save fails, saving the same value again changes no byte, and nothing is left beside the file but its
// lock (no temporary).
//
// The input's first byte picks the key (a key of the game, or text from the input's tail), the second
// the length of the value; key and value are taken from the tail as UTF-16 code units, so they hold
// control characters and lone surrogates. The rest is the file.
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <map>
#include <memory>

#include "services/Settings.h"
#include "table/Options.h"

namespace {

QString tempFolder() {
    QByteArray pattern = QDir(QDir::tempPath()).filePath("fuzz_settings-XXXXXX").toLocal8Bit();
    if (QFile::exists("/dev/shm")) pattern = "/dev/shm/fuzz_settings-XXXXXX";  // no disk behind its syncs
    if (!::mkdtemp(pattern.data())) std::abort();
    return QString::fromLocal8Bit(pattern);
}

QString takeText(const uint8_t*& end, const uint8_t* begin, size_t units) {
    units = std::min(units, size_t(end - begin) / 2);
    end -= units * 2;
    QString text;
    for (size_t i = 0; i < units; ++i) text += QChar(char16_t(end[2 * i] | end[2 * i + 1] << 8));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = tempFolder() + QStringLiteral("/qelvo.ini");
    static const std::vector<QString> options = qelvo::option::allKeys();

    const uint8_t* begin = data;
    const uint8_t* end = data + size;
    const uint8_t keyByte = size > 0 ? *begin++ : 0;
    const uint8_t valueUnits = size > 1 ? *begin++ : 0;
    const QString value = takeText(end, begin, valueUnits);
    const QString key =
        keyByte & 0x80 ? options[keyByte % options.size()] : takeText(end, begin, keyByte % 24);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(begin), end - begin);
    }

    std::map<QString, std::optional<QString>> before;
    {
        const qelvo::FileSettings store(path);
        for (const QString& k : options) before[qelvo::foldName(k)] = store.value(k);
    }
    auto othersUnchanged = [&](const qelvo::Settings& s) {
        for (const auto& [k, v] : before)
            if (k != qelvo::foldName(key) && s.value(k) != v) std::abort();
    };

    auto writer = [&] {
        auto store = std::make_unique<qelvo::FileSettings>(path);
        store->onWriteFailed([](const QString&) { std::abort(); });
        return store;
    };
    auto onlyTheFile = [&] {
        if (QDir(QFileInfo(path).absolutePath())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) !=
            QStringList{"qelvo.ini", "qelvo.ini.lock"})
            std::abort();
    };
    auto fileBytes = [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        return file.readAll();
    };

    writer()->save(key, value);
    onlyTheFile();
    {
        const qelvo::FileSettings reread(path);
        if (reread.value(key) != value) std::abort();
        othersUnchanged(reread);
    }
    const QByteArray saved = fileBytes();
    writer()->save(key, value);
    if (fileBytes() != saved) std::abort();
    writer()->remove(key);
    onlyTheFile();
    {
        const qelvo::FileSettings reread(path);
        if (reread.contains(key)) std::abort();
        othersUnchanged(reread);
    }
    return 0;
}
