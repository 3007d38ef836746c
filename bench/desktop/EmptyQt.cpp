// The yardstick of bench/desktop/measure: an empty Qt program whose only work is a 33 ms timer
// (the mascot's tick), showing one small translucent window where the mascot stands, so its
// first frame, idle cost, mapped libraries and memory are read the same way as the mascot's.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

class Figure : public QWidget {
 public:
  Figure() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    resize(300, 210);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 220, 180));
    painter.drawEllipse(rect().adjusted(90, 20, -20, -10));
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  Figure figure;
  // Where the mascot starts: the bottom right corner of the screen.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  figure.move(screen.right() - figure.width(), screen.bottom() - figure.height());
  figure.show();
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [] {});
  tick.start(33);
  return app.exec();
}
