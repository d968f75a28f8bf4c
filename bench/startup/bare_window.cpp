// The baseline of the start-up benchmark: the least a Qt Widgets program does
// to show one window, so the ratio shows what the program adds on top.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare_window"));
    window.resize(696, 480);
    window.show();
    return app.exec();
}
