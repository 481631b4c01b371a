#pragma once
// The start-up check that some installed font can draw the interface's Chinese text. Without one every
// caption, menu and button is a row of boxes, so the player is told once which package to install, in
// English, the one language such a desktop can still show; the game then goes on.
//
// The check reads only a list of font families (the view asks the platform's font database for those
// that cover simplified Chinese, without drawing anything), so it runs headless in the tests.
#include <QString>
#include <QStringList>
#include <cstdio>

namespace qelvo {

class Dialogs;

// The Debian package named to the player.
inline constexpr const char* kChineseFontPackage = "fonts-noto-cjk";

// Whether one of the families, as the font database lists those covering simplified Chinese, is a
// font at all: the database may list an empty name for a face it could not name.
bool anyChineseFont(const QStringList& chineseFamilies);

// With no Chinese font among the families: one line on err and one message box, and false. With one:
// nothing, and true.
bool CheckChineseFont(const QStringList& chineseFamilies, Dialogs& dialogs, std::FILE* err);

}  // namespace qelvo
