// The floor that the program's window is measured against: a plain Qt Widgets window with a
// menu bar and a push button, nothing of the program's own, placed and sized as the program
// places its main window (nine tenths of the screen, a twentieth in from its corner).
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Qt"));
  auto *layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *menuBar = new QMenuBar;
  for (const char *title : {"&Test", "&Options", "&Help"})
    menuBar->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("&Entry"));
  layout->setMenuBar(menuBar);
  layout->addWidget(new QPushButton(QStringLiteral("&Start")), 0, Qt::AlignLeft | Qt::AlignTop);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.setGeometry(screen.width() / 20, screen.height() / 20, screen.width() * 9 / 10,
                     screen.height() * 9 / 10);
  window.show();
  return QApplication::exec();
}
