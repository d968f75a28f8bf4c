// SPDX-License-Identifier: MIT
#pragma once
// The text we put on the clipboard, served to other programs under guard: a
// conversion for another program that runs out of memory refuses that one
// request (the reader gets no data), and the run and the clipboard go on.

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <string>

class ServedText final : public QMimeData {
    Q_OBJECT
public:
    // Kept in the form it comes in, so that handing it over costs no second form.
    static ServedText* FromUtf8(const std::string& text);
    static ServedText* FromText(const QString& text);

    // The whole text, for our own paste; may throw std::bad_alloc.
    QString Text() const;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

    // Before Qt answers one request of another program: makes the UTF-8 bytes
    // it will hand over and, for a Latin-1 target, sees that memory for Qt's
    // own conversion of them can be had. False when it cannot: the request is
    // then refused.
    bool Prepare(bool latin1) const;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    ServedText() = default;
    QByteArray Utf8() const;

    QByteArray utf8_; // one of the two holds the text
    QString text_;
    bool inUtf8_ = false;
    mutable QByteArray prepared_; // for the request being answered
};
