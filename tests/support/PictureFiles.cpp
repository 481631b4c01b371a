#include "support/PictureFiles.h"

#include <zlib.h>

#include <QDataStream>
#include <QIODevice>
#include <QSet>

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

// A PNG file of these header fields and this pixel data (one IDAT chunk).
QByteArray pngFile(QSize size, int bitDepth, bool interlaced, const QByteArray& idat) {
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // Red, green, blue and alpha.
    out << quint32(size.width()) << quint32(size.height()) << quint8(bitDepth) << quint8(6) << quint8(0)
        << quint8(0) << quint8(interlaced ? 1 : 0);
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
    chunk("IDAT", idat);
    chunk("IEND", {});
    return bytes;
}

// Raw deflate of `count` zero bytes, ending on a full flush: a piece that can follow any other such
// piece, since the flush leaves nothing for the next one to refer back to.
QByteArray deflatedZeros(qint64 count) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    const QByteArray zeros(int(count), '\0');
    QByteArray out(int(deflateBound(&z, uLong(count))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    z.avail_in = uInt(count);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FULL_FLUSH);
    out.truncate(int(out.size() - z.avail_out));
    deflateEnd(&z);
    return out;
}

}  // namespace

QByteArray zlibOfZeros(qint64 count) {
    constexpr qint64 kPiece = 1 << 20;
    const QByteArray piece = deflatedZeros(kPiece);
    QByteArray bytes("\x78\xda", 2);
    bytes.reserve(2 + piece.size() * (count / kPiece + 1) + 8);
    for (qint64 done = 0; done + kPiece <= count; done += kPiece) bytes += piece;
    if (count % kPiece) bytes += deflatedZeros(count % kPiece);
    // An empty final block, then the Adler-32 of the zeros: its low sum stays 1, its high one counts.
    bytes += QByteArray("\x03\x00", 2);
    QDataStream out(&bytes, QIODevice::Append);
    out << quint32((quint32(count % 65521) << 16) | 1u);
    return bytes;
}

QByteArray pngOfZeros(QSize size, int bitDepth, qint64 dataBytes, bool interlaced) {
    const auto rowsBytes = [&](qint64 width, qint64 rows) {
        return width > 0 ? rows * (1 + (width * 4 * bitDepth + 7) / 8) : 0;
    };
    if (dataBytes < 0 && !interlaced) dataBytes = rowsBytes(size.width(), size.height());
    if (dataBytes < 0) {
        // Each pass of an interlaced picture holds the pixels whose place in the repeating 8 x 8
        // pattern carries its number; its rows are the distinct rows of those pixels.
        constexpr char kPattern[8][9] = {"16462646", "77777777", "56565656", "77777777",
                                         "36463646", "77777777", "56565656", "77777777"};
        dataBytes = 0;
        for (char pass = '1'; pass <= '7'; ++pass) {
            QSet<int> columns, rows;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    if (kPattern[y % 8][x % 8] == pass) columns << x, rows << y;
            dataBytes += rowsBytes(columns.size(), rows.size());
        }
    }
    return pngFile(size, bitDepth, interlaced, zlibOfZeros(dataBytes));
}

QByteArray pngHolding(QSize size, const QByteArray& zlibData) { return pngFile(size, 8, false, zlibData); }

QByteArray jpegRepeatingLastScan(const QByteArray& jpeg, int times) {
    const auto byte = [&](qsizetype i) { return i < jpeg.size() ? quint8(jpeg[i]) : 0; };
    qsizetype lastScan = -1, at = 2;
    while (at + 1 < jpeg.size() && byte(at) == 0xff && byte(at + 1) != 0xd9) {
        const bool scan = byte(at + 1) == 0xda;
        if (scan) lastScan = at;
        at += 2 + (byte(at + 2) << 8 | byte(at + 3));
        // A scan's coded data runs to the next marker that is neither a stuffed byte nor a restart.
        while (scan && at + 1 < jpeg.size() &&
               !(byte(at) == 0xff && byte(at + 1) != 0 && (byte(at + 1) & 0xf8) != 0xd0))
            ++at;
    }
    if (lastScan < 0) return jpeg;
    return jpeg.left(at) + jpeg.mid(lastScan, at - lastScan).repeated(times - 1) + jpeg.mid(at);
}

QByteArray iconHoldingPng(const QByteArray& png) { return iconNamingPngTimes(png, 1); }

QByteArray jpegWithStrayByte(const QByteArray& jpeg) { return jpeg.left(2) + '\x42' + jpeg.mid(2); }

QByteArray iconNamingPngTimes(const QByteArray& png, int times) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 headerBytes = 6 + 16 * quint32(times);
    out << quint16(0) << quint16(1) << quint16(times);
    for (int i = 0; i < times; ++i)
        out << quint8(0) << quint8(0) << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(png.size()) << headerBytes;
    bytes += png;
    return bytes;
}

QByteArray pngClaiming(QSize size) {
    // A few bytes of pixel data, far fewer than the header claims (qCompress puts a length before the
    // zlib stream).
    return pngHolding(size, qCompress(QByteArray(16, '\0')).mid(4));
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
