/*
 * Decides at start-up whether the listed font families include a usable Chinese font. When none
 * does, it tells the player twice, on the error stream and in a message box, before returning
 * false.
 */
#include "program/FontCheck.h"

#include <algorithm>

#include "services/Dialogs.h"

namespace qelvo {

// Names that are empty or only spaces do not count, so an empty list or {"", " "} gives false.
bool anyChineseFont(const QStringList& chineseFamilies) {
    return std::any_of(chineseFamilies.begin(), chineseFamilies.end(),
                       [](const QString& family) { return !family.trimmed().isEmpty(); });
}

bool CheckChineseFont(const QStringList& chineseFamilies, Dialogs& dialogs, std::FILE* err) {
    if (anyChineseFont(chineseFamilies)) return true;
    const QString package = QString::fromLatin1(kChineseFontPackage);
    const QString line = QStringLiteral(
                             "qelvo: no installed font can draw Chinese, so the game's texts show as "
                             "boxes; install the Debian package %1 (sudo apt install %1) and start "
                             "the game again\n")
                             .arg(package);
    std::fputs(line.toLocal8Bit().constData(), err);
    // Flushed so the line is out before the message box waits for the player.
    std::fflush(err);
    dialogs.MsgBox(QStringLiteral("No installed font can draw Chinese, so the table, its menus and buttons "
                                  "show boxes instead of their texts.\r\rInstall a Chinese font, for example "
                                  "the Debian package %1:\r\r    sudo apt install %1\r\rthen start the game "
                                  "again.")
                       .arg(package),
                   vbOKOnly + vbExclamation + kEnglishButtons);
    return false;
}

}  // namespace qelvo
