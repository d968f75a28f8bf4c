#pragma once
// The grid's in-place editor: a frameless line edit over the current cell
// that hands the grid's own keys (row moves, Enter, Tab, the wheel) back to
// the grid so they act the same whether or not the editor is open.

#include <QLineEdit>

class TStringGrid;

class GridEditor : public QLineEdit {
    Q_OBJECT
public:
    GridEditor(TStringGrid* grid, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    TStringGrid* grid_;
};
