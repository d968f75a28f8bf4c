// SPDX-License-Identifier: MIT
#include "toolkit/grid/GridEditorAccessible.h"

#include "toolkit/grid/GridAccessible.h"
#include "toolkit/grid/GridCellAccessible.h"
#include "toolkit/grid/GridEditor.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

TStringGrid* gridOf(const GridEditor* editor) {
    QWidget* viewport = editor->parentWidget();
    return viewport != nullptr ? qobject_cast<TStringGrid*>(viewport->parentWidget()) : nullptr;
}

} // namespace

GridEditorAccessible::GridEditorAccessible(GridEditor* editor) : LineEditAccessible(editor) {}

GridEditor* GridEditorAccessible::editor() const {
    return static_cast<GridEditor*>(widget());
}

QAccessibleInterface* GridEditorAccessible::parent() const {
    TStringGrid* grid = gridOf(editor());
    if (grid == nullptr) {
        return QAccessibleWidget::parent();
    }
    auto* table = static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid));
    if (editor()->IsOpen()) {
        if (QAccessibleInterface* cell = table->cellAt(editor()->Row(), editor()->Col())) {
            return cell;
        }
    }
    return table;
}

QString GridEditorAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        return GridCellAccessible::PlaceText(editor()->Row(), editor()->Col());
    }
    return LineEditAccessible::text(t);
}
