#include "services/qt/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace qelvo {

namespace {

// The game breaks lines with a carriage return, alone or followed by a line feed.
QString withLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString titleOr(const QString& title) { return title.isEmpty() ? applicationTitle() : title; }

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
        case vbCritical:
            return QMessageBox::Critical;
        case vbQuestion:
            return QMessageBox::Question;
        case vbExclamation:
            return QMessageBox::Warning;
        case vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

int QtDialogs::MsgBox(const QString& text, int style, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titleOr(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(withLineBreaks(text));
    box.setIcon(iconOf(style));

    struct Choice {
        QPushButton* button;
        int result;
    };
    std::vector<Choice> choices;
    int closed;  // what closing the box (Esc, the title bar) answers
    switch (style & 0x0F) {
        case vbOKCancel:
            choices = {{box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole), vbOK},
                       {box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole), vbCancel}};
            closed = vbCancel;
            break;
        case vbYesNo:
            choices = {{box.addButton(QStringLiteral("是"), QMessageBox::YesRole), vbYes},
                       {box.addButton(QStringLiteral("否"), QMessageBox::NoRole), vbNo}};
            closed = vbNo;
            break;
        default:
            choices = {{box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole), vbOK}};
            closed = vbOK;
            break;
    }
    box.setDefaultButton(choices.front().button);
    box.setEscapeButton(choices.back().button);
    box.exec();

    for (const Choice& c : choices)
        if (box.clickedButton() == c.button) return c.result;
    return closed;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titleOr(title));

    auto* label = new QLabel(withLineBreaks(prompt), &dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(defaultText, &dialog);
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) return {};
    return edit->text();
}

}  // namespace qelvo
