#pragma once
// Pictures as the form models see them: handles compared by identity.
//
// A lamp is lit when its picture *is* its lit template's picture object; another object with the same
// look is a different picture. A picture names what it shows (an asset name such as "face/12", or a
// file picture loaded by the picture service, which keeps the decoded image in `payload`); the view
// turns the name or payload into pixels. The empty picture is a null handle.
#include <QSize>
#include <QString>
#include <QVariant>
#include <memory>

namespace qelvo {

struct PictureData {
    QString name;      // asset name, or the path of a picture loaded from a file
    QSize size;        // logical pixels
    QVariant payload;  // decoded image of a file picture (set by the picture service), else null
};

using Picture = std::shared_ptr<const PictureData>;

// A new picture object (a new identity) showing the named asset.
Picture makePicture(const QString& assetName, QSize logicalSize);

inline bool samePicture(const Picture& a, const Picture& b) { return a.get() == b.get(); }

}  // namespace qelvo
