#pragma once
// The settings file's text: "[section]" lines and "key=value" lines in UTF-8, one section of which
// holds the program's values. Every line the store does not use (comments, other sections, a line in
// another encoding) is kept byte for byte, so a save changes only the line of its key and a file
// edited by hand never loses more than a line that cannot be read.
//
// The document holds the text as read and, for the keys of its section, an index of line offsets:
// nothing per line, so a file of any shape costs little more than its size. A change makes the new
// text and indexes it again: the edits of a batch are applied together, so a batch costs one new text
// and one index whatever the number of its keys.
//
// A backslash escapes what would break a line: "\\", "\n", "\r", "\t", and "\uXXXX" for any other
// control character, a lone surrogate, and blanks at a key's ends; in keys also "=" and a leading
// "[", ";" or "#". So every key and value reads back as itself.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "services/Settings.h"

namespace qelvo {

class IniDocument {
  public:
    // section: the name of the section whose keys this document reads and writes, spelled as a new
    // header writes it; headers and keys compare without regard to Latin case (see foldName).
    explicit IniDocument(QString section);
    // bytes: under 4 GiB (the store reads far less). keys: how many keys to make room for at once.
    IniDocument(QByteArray bytes, QString section, size_t keys = 0);

    // Keys are spelled as a written line spells them. The last line of a key wins.
    std::optional<QString> value(const QString& key) const;
    void set(const QString& key, const QString& value);
    bool remove(const QString& key);  // false when the key is not there
    // The edits, in order, as set() and remove() would leave the text one after another; false when
    // they changed nothing (only removals of missing keys).
    bool apply(const std::vector<SettingEdit>& edits);
    const QByteArray& bytes() const { return text_; }

    static QString escape(const QString& text, bool isKey);
    static QString unescape(QStringView text);

  private:
    enum class Kind { Other, OurHeader, OtherHeader, Entry };
    struct Line {
        qsizetype start, end;  // end: before its "\n"
    };
    // A line as read, in buffers reused from line to line.
    struct Reading {
        QString text;  // the line decoded
        QString key;   // an entry's folded key
        qsizetype eq = 0;
    };
    // A key's last line: its start in the text and its key's hash; line == kNone for an empty slot.
    struct Slot {
        quint32 line, hash;
    };
    static constexpr quint32 kNone = 0xffffffff;
    // Tables in pages of their own, given back to the system when freed: the heap would keep each
    // table the index outgrew, as much again as the last one.
    static void* mapPages(size_t bytes);
    static void unmapPages(void* pages, size_t bytes);
    template <class T>
    struct PageAllocator {
        using value_type = T;
        PageAllocator() = default;
        template <class U>
        PageAllocator(const PageAllocator<U>&) {}
        T* allocate(size_t n) { return static_cast<T*>(mapPages(n * sizeof(T))); }
        void deallocate(T* p, size_t n) { unmapPages(p, n * sizeof(T)); }
        bool operator==(const PageAllocator&) const { return true; }
    };

    void reset(QByteArray text, size_t keys);  // this document over a new text
    Kind read(Line line, bool ours, Reading& r) const;
    template <class Visit>
    void scan(Visit&& visit) const;
    // The key's slot or an empty one; same: a line known to hold the key, if any.
    size_t find(const QString& key, quint32 hash, Reading& r, QByteArrayView same = {}) const;
    void index(const QString& key, Line line, Reading& probe);
    QByteArray entryLine(const QString& key, const QString& value, bool crlf) const;
    // Every line of the folded keys goes.
    void removeAll(const std::vector<QString>& folded);
    // Each key's last line gets its value; a key without one gets a line at the end of our section.
    void setAll(const std::vector<const SettingEdit*>& sets);

    QByteArray text_;
    QString section_;
    std::vector<Slot, PageAllocator<Slot>> slots_;  // open addressing, a power of two in size
    size_t used_ = 0;
    // Our last section: the end of its header line and where the next header begins (or the text ends).
    qsizetype headerEnd_ = -1, sectionEnd_ = -1;
};

}  // namespace qelvo
