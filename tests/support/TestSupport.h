// SPDX-License-Identifier: MIT
#pragma once
// What the widget tests share: readable geometry, the one way to find and close
// a modal box, and two ways to see the errors that handlers let escape. The
// one QApplication of a test program comes from QtTestMain.cpp.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QRect>
#include <QString>

class QMessageBox;
class QWidget;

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

// Sends one turn of the wheel at a point of under, as the window system does:
// angle in eighths of a degree, 120 a notch, (0, y) for an upright wheel.
void SendWheel(QWidget* under, QPoint at, QPoint angle,
               Qt::KeyboardModifiers mods = Qt::NoModifier);

// Waits, from within the box's own loop, for the next modal message box; hands
// it to whileOpen, then closes it with its OK button (or closes it plainly).
void CloseNextModalBox(std::function<void(QMessageBox&)> whileOpen = {});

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
    std::vector<Box> boxes_;
};
