#include "support/PictureFiles.h"

#include <QDataStream>
#include <QIODevice>

namespace qelvo::testing {

namespace {

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace

QByteArray iconHoldingPng(const QByteArray& png) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    constexpr quint32 kHeaderBytes = 6 + 16;
    out << quint16(0) << quint16(1) << quint16(1);            // an icon file with one picture
    out << quint8(0) << quint8(0) << quint8(0) << quint8(0);  // 0 x 0: 256 x 256 or more
    out << quint16(1) << quint16(32) << quint32(png.size()) << kHeaderBytes;
    bytes += png;
    return bytes;
}

QByteArray pngClaiming(QSize size) {
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // 8 bits a channel, red, green, blue and alpha; no interlace.
    out << quint32(size.width()) << quint32(size.height()) << quint8(8) << quint8(6) << quint8(0) << quint8(0)
        << quint8(0);
    QByteArray bytes;
    QDataStream file(&bytes, QIODevice::WriteOnly);
    file.writeRawData("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray typed = type + data;
        file << quint32(data.size());
        file.writeRawData(typed.constData(), int(typed.size()));
        file << crc32(typed);
    };
    chunk("IHDR", header);
    // A few bytes of pixel data, far fewer than the header claims (qCompress puts a length before the
    // zlib stream).
    chunk("IDAT", qCompress(QByteArray(16, '\0')).mid(4));
    chunk("IEND", {});
    return bytes;
}

QByteArray bitmapClaiming(QSize size) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 rowBytes = (quint32(size.width()) * 3 + 3) / 4 * 4;
    out.writeRawData("BM", 2);
    out << quint32(54 + rowBytes * quint32(size.height())) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(size.width()) << qint32(size.height()) << quint16(1) << quint16(24)
        << quint32(0) << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    return bytes;
}

}  // namespace qelvo::testing
