// Build step: draws the pictures of the table window's first frame (assets::firstFrame()) and writes
// their pixels as a C++ source, so the program starts with them drawn.
//   qelvo_render_pictures OUTPUT.cpp
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>

#include "assets/Assets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: qelvo_render_pictures OUTPUT.cpp\n", stderr);
        return 2;
    }
    // The painting in render() runs under this QGuiApplication. It is made only after the argument
    // check, so a wrong call fails without starting one.
    QGuiApplication app(argc, argv);
    QByteArray out =
        "// Written by qelvo_render_pictures at build time.\n#include \"assets/Prebuilt.h\"\n\n"
        "namespace qelvo::assets::detail {\n\nnamespace {\n";
    QByteArray table = "const PrebuiltPixels kPrebuiltPixels[] = {\n";
    int n = 0;
    // One array per picture, named kPixels0, kPixels1 and so on in firstFrame() order, and one
    // table row each that points at its array.
    for (const qelvo::assets::Prebuilt& p : qelvo::assets::firstFrame()) {
        const QImage img =
            qelvo::assets::render(p.name, p.dpr).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (img.isNull()) {
            std::fprintf(stderr, "qelvo_render_pictures: no picture '%s'\n", qPrintable(p.name));
            return 1;
        }
        out += "const quint32 kPixels" + QByteArray::number(n) + "[] = {";
        for (int y = 0; y < img.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // Eight values to a line: a pixel whose index is divisible by 8 starts a new
                // indented line, and any other follows a space. In a 32-wide picture, pixel 8 of
                // row 0 starts the second line.
                out += (x + y * img.width()) % 8 ? " " : "\n    ";
                out += "0x" + QByteArray::number(row[x], 16) + "u,";
            }
        }
        out += "\n};\n";
        // The ratio is written as an integer in thousandths: a ratio of 1 gives 1000, and the
        // 16-pixel program icon (ratio 0.5) gives 500.
        table += QStringLiteral("    {\"%1\", %2, %3, %4, kPixels%5},\n")
                     .arg(p.name)
                     .arg(qRound(p.dpr * 1000))
                     .arg(img.width())
                     .arg(img.height())
                     .arg(n)
                     .toLatin1();
        ++n;
    }
    out += "\n}  // namespace\n\n" + table + "};\nconst int kPrebuiltPixelsCount = " + QByteArray::number(n) +
           ";\n\n}  // namespace qelvo::assets::detail\n";
    // Written only when it changed, so an unchanged picture does not rebuild what includes it.
    QFile file(QString::fromLocal8Bit(argv[1]));
    // A file that already holds exactly this text is left alone. A file that does not exist fails
    // to open, and the code goes on to the write.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == out) return 0;
    file.close();
    // Truncate, so a shorter output leaves nothing of the old file behind. A write of fewer bytes
    // than the text counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        std::fprintf(stderr, "qelvo_render_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
