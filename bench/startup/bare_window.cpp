// The baseline of the start-up benchmark: the least a Qt Widgets program does
// to show one window, so the ratio shows what the program adds on top. With
// --text the window shows one label, which brings in the font database and
// text layout that every window with text pays for.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare_window"));
    window.resize(696, 480);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        new QLabel(QStringLiteral("N"), &window);
    }
    window.show();
    return app.exec();
}
