#include "GridEditor.h"

#include <limits>

#include <QKeyEvent>

#include "TStringGrid.h"

GridEditor::GridEditor(TStringGrid* grid, QWidget* parent) : QLineEdit(parent), grid_(grid) {
    setObjectName(QStringLiteral("InplaceEditor"));
    setFrame(false);
    // A cell holds any length of text; QLineEdit would stop at 32767.
    setMaxLength(std::numeric_limits<int>::max());
}

void GridEditor::keyPressEvent(QKeyEvent* event) {
    if (grid_->EditorKey(event)) {
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Keys the line edit leaves alone (Escape, F-keys) end here as well: the
    // grid already had its say above.
    event->accept();
}

void GridEditor::wheelEvent(QWheelEvent* event) {
    grid_->wheelEvent(event);
}

bool GridEditor::focusNextPrevChild(bool next) {
    return grid_->EditorTab(next);
}
