// The floor the program's start-up is measured against: a bare Qt Widgets window of the table
// window's size (client area and menu bar) that draws one line of Chinese text in the table's face.
// It links Qt alone, so its start-up is Qt's and the font's, nothing of the program's.
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QWidget>

namespace {

class TextWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 128, 0));
        QFont font(QStringLiteral("Noto Serif CJK SC"));
        font.setPixelSize(16);
        p.setFont(font);
        p.setPen(Qt::yellow);
        p.drawText(QPoint(20, 40), QStringLiteral("欢迎参加Qelvo扑克牌游戏。"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TextWindow w;
    w.setFixedSize(673, 589);
    w.setWindowTitle(QStringLiteral("Qelvo"));
    w.show();
    return app.exec();
}
