#include "support/PictureFiles.h"

#include <zlib.h>

#include <QDataStream>
#include <QIODevice>
#include <QSet>
#include <utility>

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

QByteArray iconHoldingPng(const QByteArray& png) { return iconNamingPng(png, 1); }

QByteArray pngClaiming(QSize size) {
    // A few bytes of pixel data, far fewer than the header claims (qCompress puts a length before the
    // zlib stream).
    return pngHolding(size, qCompress(QByteArray(16, '\0')).mid(4));
}

QByteArray jpegWithStray(const QByteArray& jpeg, const QByteArray& stray) {
    return jpeg.left(2) + stray + jpeg.mid(2);
}

QByteArray exifData(int orientation, bool bigEndian) {
    QByteArray tiff(bigEndian ? "MM" : "II");
    QDataStream out(&tiff, QIODevice::Append);
    out.setByteOrder(bigEndian ? QDataStream::BigEndian : QDataStream::LittleEndian);
    // The header, then the directory at 8: two entries and the end of the chain, then the make's text.
    constexpr quint32 kMakeAt = 8 + 2 + 2 * 12 + 4;
    out << quint16(42) << quint32(8) << quint16(2);
    out << quint16(0x010f) << quint16(2) << quint32(6) << kMakeAt;  // the make, 6 characters
    // A short number fills the first two bytes of the entry's four.
    out << quint16(0x0112) << quint16(3) << quint32(1) << quint16(orientation) << quint16(0);
    out << quint32(0);
    out.writeRawData("Qelvo", 6);
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray jpegWithApp1(const QByteArray& jpeg, const QByteArray& data) {
    QByteArray segment;
    QDataStream(&segment, QIODevice::WriteOnly) << quint16(0xffe1) << quint16(data.size() + 2);
    return jpeg.left(2) + segment + data + jpeg.mid(2);
}

QByteArray jpegSkeleton(QSize size, bool progressive, const QList<quint8>& factors, int scans,
                        qint64 codedBytes) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint16(0xffd8) << quint16(progressive ? 0xffc2 : 0xffc0) << quint16(8 + 3 * factors.size())
        << quint8(8) << quint16(size.height()) << quint16(size.width()) << quint8(factors.size());
    for (int c = 0; c < factors.size(); ++c) out << quint8(c + 1) << factors[c] << quint8(0);
    for (int s = 0; s < scans; ++s) {
        out << quint16(0xffda) << quint16(6 + 2 * factors.size()) << quint8(factors.size());
        for (int c = 0; c < factors.size(); ++c) out << quint8(c + 1) << quint8(0);
        out << quint8(0) << quint8(63) << quint8(0);
        // Coded data holds no marker: a 0xFF in it is followed by a zero.
        const qint64 coded = codedBytes / scans + (s < codedBytes % scans ? 1 : 0);
        QByteArray data(qsizetype(coded), '\x5a');
        for (qsizetype i = 0; i + 1 < data.size(); i += 4096) data[i] = '\xff', data[i + 1] = '\0';
        out.writeRawData(data.constData(), int(data.size()));
    }
    out << quint16(0xffd9);
    return bytes;
}

QByteArray jpegWithRestarts(const QByteArray& between) {
    QByteArray bytes("\xff\xd8", 2);
    bytes += between;
    // Every step of quantisation one; one Huffman code of one bit for each table: a DC difference of
    // nothing, and the end of a block.
    bytes += QByteArray("\xff\xdb\x00\x43\x00", 5) + QByteArray(64, '\x01');
    bytes += between;
    bytes += QByteArray("\xff\xc4\x00\x14\x00\x01", 6) + QByteArray(15, '\0') + QByteArray(1, '\0');
    bytes += QByteArray("\xff\xc4\x00\x14\x10\x01", 6) + QByteArray(15, '\0') + QByteArray(1, '\0');
    bytes += QByteArray("\xff\xc0\x00\x0b\x08\x00\x08\x00\x10\x01\x01\x11\x00", 13);
    bytes += between;
    bytes += QByteArray("\xff\xdd\x00\x04\x00\x01", 6);  // a restart after every block
    bytes += QByteArray("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00", 10);
    // Each block is its two one-bit codes, the rest of its byte filled with ones.
    bytes += QByteArray("\x3f\xff\xd0\x3f\xff\xd9", 6);
    return bytes;
}

namespace {

// An icon file's directory of these (length, offset) entries, then `data`.
QByteArray iconFile(const QList<std::pair<quint32, quint32>>& entries, const QByteArray& data) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(entries.size());
    for (const auto& [length, offset] : entries)
        out << quint8(0) << quint8(0) << quint8(0) << quint8(0) << quint16(1) << quint16(32) << length
            << offset;
    return bytes + data;
}

}  // namespace

QByteArray iconNamingPng(const QByteArray& png, int times) {
    const quint32 start = 6 + 16 * quint32(times);
    return iconFile(QList<std::pair<quint32, quint32>>(times, {quint32(png.size()), start}), png);
}

QByteArray iconOfOverlappingPngs(const QByteArray& png, int times) {
    const quint32 start = 6 + 16 * quint32(times);
    QList<std::pair<quint32, quint32>> entries;
    for (int i = 0; i < times; ++i) entries.append({quint32(png.size() + i), start});
    return iconFile(entries, png + QByteArray(times, '\0'));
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
