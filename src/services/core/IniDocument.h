#pragma once
// The settings file's text: "[section]" lines and "key=value" lines in UTF-8, one section of which
// holds the program's values. Every line the store does not use (comments, other sections, a line in
// another encoding) is kept byte for byte, so a save changes only the line of its key and a file
// edited by hand never loses more than a line that cannot be read.
//
// A backslash escapes what would break a line: "\\", "\n", "\r", "\t", and "\uXXXX" for any other
// control character, a lone surrogate, and blanks at a key's ends; in keys also "=" and a leading
// "[", ";" or "#". So every key and value reads back as itself.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace qelvo {

class IniDocument {
  public:
    // section: the name of the section whose keys this document reads and writes, spelled as a new
    // header writes it; headers and keys compare without regard to Latin case (see foldName).
    explicit IniDocument(QString section);
    IniDocument(const QByteArray& bytes, QString section);

    // Keys are spelled as a written line spells them. The last line of a key wins.
    std::optional<QString> value(const QString& key) const;
    void set(const QString& key, const QString& value);
    bool remove(const QString& key);  // false when the key is not there
    QByteArray bytes() const;

    static QString escape(const QString& text, bool isKey);
    static QString unescape(QStringView text);

  private:
    struct Line {
        QByteArray raw;  // without its "\n"
        enum Kind { Other, OurHeader, OtherHeader, Entry } kind = Other;
        QString key, value;  // for an entry of our section
    };
    void parse(const QByteArray& bytes);
    void reindex();
    QByteArray entryLine(const QString& key, const QString& value, bool crlf) const;

    QString section_, foldedSection_;
    std::vector<Line> lines_;
    QHash<QString, size_t> index_;  // key -> its last line
};

}  // namespace qelvo
