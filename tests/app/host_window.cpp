// Stands in for the timetabling program in the host-mode test: a bare top-level
// window whose id it prints in hexadecimal (no prefix) on the first line of its
// output; it lives until it is killed or its standard input closes. A line
// "destruir" on its input destroys the window while the program goes on.
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget host;
  host.setWindowTitle(QStringLiteral("Anfitrión de prueba"));
  host.setStyleSheet(QStringLiteral("background: #404060;"));
  host.setGeometry(20, 20, 700, 320);
  host.show();
  std::printf("%llx\n", static_cast<unsigned long long>(host.winId()));
  std::fflush(stdout);
  QSocketNotifier stdin_notifier(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&stdin_notifier, &QSocketNotifier::activated, &app, [&] {
    char buffer[64];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      app.quit();
      return;
    }
    if (QByteArray(buffer, static_cast<int>(got)).contains("destruir"))
      host.windowHandle()->destroy();
  });
  return app.exec();
}
