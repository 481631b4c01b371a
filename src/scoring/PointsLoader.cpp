#include "scoring/PointsLoader.h"

#include <QChar>
#include <memory>

#include "forms/Val.h"
#include "scoring/PointsDialog.h"
#include "scoring/PointsFile.h"
#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

const QString kFileName = QStringLiteral("points.dat");

// "12.5", "0.5", "7": exact, from tenths.
QString pointsText(int tenths) {
    QString text = NumText(tenths / 10);
    if (tenths % 10) text += QLatin1Char('.') + NumText(tenths % 10);
    return text;
}

int readPoints(const ProgramFolder& folder, qint64 length, PointsFileResult* result) {
    // A file too long to be read fails from its length, so a huge one costs no memory.
    if (pointsFileTooLong(length)) return kPointsTooManyFields;
    // Exactly the measured length: a file that grows meanwhile is not read past it.
    bool opened = false;
    const auto bytes = folder.read(kFileName, length, &opened);
    if (!bytes) return opened ? kPointsReadFailed : kPointsOpenFailed;
    if (bytes->size() < length) return kPointsReadFailed;
    *result = parsePointsFile(*bytes);
    return result->errorCode;
}

void showReadError(Game& g, int code) {
    const QChar cr(13);
    g.dialogs().MsgBox(
        QStringLiteral("点数配置文件读取错误！") + cr + QStringLiteral("错误代码：") + NumText(code) + cr +
            QStringLiteral("可能由于点数配置文件被修改。如需要使用点数配置文件，请联系作者。") + cr +
            QStringLiteral("本次游戏仍将按照默认点数执行。"),
        vbOKOnly + vbExclamation);
}

}  // namespace

void LoadPointsTableFile(Game& g) {
    TableForm& f = g.table;
    const qint64 length = g.sv.folder.length(kFileName);
    if (length < 0) {
        g.options().set(option::applyPointsFile, 0);
        return;
    }

    PointsFileResult points;
    const int code = readPoints(g.sv.folder, length, &points);
    auto dialog = std::make_unique<PointsDialog>(g);
    for (int i = 0; i < points.valuesRead; ++i) dialog->LblGH[i]->Caption = NumText(points.values[i]);
    const auto fail = [&](int failure) {
        showReadError(g, failure);
        f.Timer2->setEnabled(true);
    };
    if (code != kPointsOk) return fail(code);

    f.Timer2->setEnabled(false);
    for (int rank = 1; rank <= kPointsRanks; ++rank)
        dialog->LblHL[rank - 1]->Caption = pointsText(points.tenths(rank)) + QStringLiteral("点");
    // Any number but 0 applies the points; a text that is no number fails the reading.
    const std::optional<double> apply = g.options().stored(option::applyPointsFile);
    if (!apply) return fail(kPointsSettingNotANumber);
    if (*apply != 0) {
        ApplyPointsTable(g, *dialog);
        ShowTip(g, QStringLiteral("检测到点数配置文件，"), QStringLiteral("并已自动应用。"));
    } else {
        dialog->Show(true);
        // The window goes before its model does, however the modal show ended.
        if (dialog->Loaded) dialog->Unload();
    }
    f.Timer2->setEnabled(true);
}

void wirePointsLoader(Game& g) {
    g.hooks.loadPointsFile.set([&g] { LoadPointsTableFile(g); });
}

}  // namespace qelvo
