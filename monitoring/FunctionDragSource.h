#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <memory>

class CGridCtrl;
class FunctionRecord;
class QMimeData;

// Lets the operator drag a function block of a live grid onto a schematic page: the block's
// texts go into the main window's shared function record, which the page's drop reads, and
// the drag carries the project's function type.
class FunctionDragSource : public QObject
{
    Q_OBJECT

public:
    explicit FunctionDragSource(CGridCtrl* grid);
    ~FunctionDragSource() override;

    // The texts of the block that holds the row: address, header texts, description, values
    // and input functions; false on a row without a function.
    static bool ReadBlock(const CGridCtrl& grid, int row, FunctionRecord& record);
    // Fills the shared record from the block of the row and gives the drag's data; null (the
    // record untouched) on a row without a function.
    std::unique_ptr<QMimeData> Prepare(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CGridCtrl* m_Grid;
    // Kept apart: the filter still sees the viewport's events while the grid is destroyed.
    QPointer<QWidget> m_Viewport;
    QPoint m_PressAt;
    int m_PressRow = -1;
};
