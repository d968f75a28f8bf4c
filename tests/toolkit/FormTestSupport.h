#pragma once
// What the window tests share: the application object with the classic look,
// and two ways to see the errors that handlers let escape.

#include <ostream>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QRect>
#include <QString>

class QApplication;

// The width of a plain text drawn as one line, as a label measures it.
inline int TextWidth(const QFontMetrics& metrics, const QString& text) {
    return metrics.size(Qt::TextSingleLine, text).width();
}

// Readable failures for geometry.
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << "(" << r.x() << ", " << r.y() << ") " << r.width() << "x" << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* out) {
    *out << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QString& s, std::ostream* out) {
    *out << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QSize& s, std::ostream* out) {
    *out << s.width() << "x" << s.height();
}

// The one QApplication of a test program, created on first use with the
// "Windows" style that the program uses.
QApplication& TestApplication();

// A first base for fixtures that hold widgets as members, so that the
// application exists before they are constructed.
struct UsesTestApplication {
    UsesTestApplication();
};

// Records the message of every escaped error instead of showing it.
class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    const std::vector<std::string>& Messages() const { return messages_; }
    void Clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
};

// Shows every escaped error in a real modal QMessageBox, as the application
// does; a timer finds the box as the active modal widget, records its text and
// caption and closes it.
class ModalErrorBoxes {
public:
    struct Box {
        std::string text;
        std::string caption;
    };

    ModalErrorBoxes();
    ~ModalErrorBoxes();
    ModalErrorBoxes(const ModalErrorBoxes&) = delete;
    ModalErrorBoxes& operator=(const ModalErrorBoxes&) = delete;

    const std::vector<Box>& Boxes() const { return boxes_; }

private:
    void CloseWhenShown();

    std::vector<Box> boxes_;
};
