#include "ErrorDisplay.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

constexpr unsigned char FullStop = '.';

bool needsView(const QString& text) {
    return text.size() > ErrorDisplay::LabelMaxChars ||
           text.count(u'\n') >= ErrorDisplay::LabelMaxLines;
}

// Where a block of a too-long line ends: after its last space, or at the
// length limit without splitting a surrogate pair.
qsizetype blockEnd(QStringView line) {
    const qsizetype afterSpace = line.left(ErrorDisplay::ViewBlockChars).lastIndexOf(u' ') + 1;
    if (afterSpace > 0) {
        return afterSpace;
    }
    const qsizetype end = ErrorDisplay::ViewBlockChars;
    return line.at(end - 1).isHighSurrogate() ? end - 1 : end;
}

void appendLine(QStringList& blocks, QStringView line) {
    while (line.size() > ErrorDisplay::ViewBlockChars) {
        const qsizetype end = blockEnd(line);
        blocks.append(line.left(end).toString());
        line = line.mid(end);
    }
    blocks.append(line.toString());
}

// The box's own label would lay a long text out several times and grow past
// the screen; a read-only view with bounded paragraphs lays out only what is
// in sight. The label keeps the whole text (it is what the box copies), hidden.
void showInView(QMessageBox& box, const QString& text) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = label && grid ? grid->indexOf(label) : -1;
    if (index < 0) {
        return;
    }
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);

    auto* view = new QPlainTextEdit(&box);
    view->setObjectName(QStringLiteral("ErrorText"));
    view->setReadOnly(true);
    // Selecting would copy the block breaks added here; the box copies the real text.
    view->setTextInteractionFlags(Qt::NoTextInteraction);
    view->setFocusPolicy(Qt::NoFocus);
    view->setPlainText(ErrorDisplay::ViewBlocks(text).join(u'\n'));
    const QFontMetrics metrics(view->font());
    view->setMinimumSize(metrics.averageCharWidth() * 80, metrics.lineSpacing() * 20);
    label->hide();
    grid->addWidget(view, row, column, rowSpan, columnSpan);
}

} // namespace

namespace ErrorDisplay {

std::string BoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > FullStop) {
        text += '.';
    }
    return text;
}

QStringList ViewBlocks(const QString& text) {
    QStringList blocks;
    for (QStringView line : QStringView(text).split(u'\n')) {
        appendLine(blocks, line);
    }
    return blocks;
}

void Show(const QString& caption, const std::string& text, QWidget* owner) {
    const QPointer<QWidget> previous = QApplication::activeWindow();
    {
        // Plain text is set before the text itself, so markup in a message
        // is never interpreted.
        QMessageBox box(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, owner);
        box.setWindowModality(Qt::ApplicationModal);
        box.setTextFormat(Qt::PlainText);
        const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        box.setText(whole);
        if (needsView(whole)) {
            showInView(box, whole);
        }
        box.exec();
    }
    if (previous) {
        previous->activateWindow();
    }
}

} // namespace ErrorDisplay
