/*
 * Turns a left-button drag on a grid into a copy drag of one function block. The event filter on
 * the grid's viewport remembers the pressed row; once the mouse has moved far enough, Prepare
 * reads that row's block through ReadBlock, fills the main window's shared record and builds the
 * mime data. The address in the shared record lasts only as long as the drag and is cleared when
 * exec returns.
 */
#include "monitoring/FunctionDragSource.h"

#include "common/CGridCtrl.h"
#include "drawing/DrawingMime.h"
#include "link/FunctionRecord.h"
#include "monitoring/FunctionBlockGrid.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace {

FunctionRecord* SharedRecord()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetFunctionRecord() : nullptr;
}

} // namespace

// The grid is the parent and deletes this object, so the creator need not keep the pointer. It
// must not be null, as its viewport is fetched here.
FunctionDragSource::FunctionDragSource(CGridCtrl* grid)
    : QObject(grid), m_Grid(grid), m_Viewport(grid->viewport())
{
    m_Viewport->installEventFilter(this);
}

FunctionDragSource::~FunctionDragSource() = default;

bool FunctionDragSource::ReadBlock(const CGridCtrl& grid, int row, FunctionRecord& record)
{
    using Blocks = FunctionBlockGrid;
    if (row < 0 || row >= grid.GetRowCount())
        return false;
    const int block = Blocks::BlockOfRow(row);
    const int addressRow = Blocks::AddressRow(block);
    const int valueRow = Blocks::ValueRow(block);
    // The texts come from two rows, so a block whose value row lies past the end of the grid is
    // refused.
    if (valueRow >= grid.GetRowCount())
        return false;
    // KL:00:05 has 8 characters and 02KL:00:05, with its subsystem in front, has 10; other lengths
    // are refused below.
    const QString address = grid.GetItemText(addressRow, Blocks::ColAddress).trimmed();
    // Only a function address: not an empty block, nor one marked as not configured ("*").
    if ((address.size() != 8 && address.size() != 10) || address.endsWith(QLatin1Char('*')))
        return false;
    // A fresh record, so nothing the caller left in it mixes with this block's texts.
    record = FunctionRecord();
    record.FUNCTIE = address;
    record.KOP_L = grid.GetItemText(addressRow, 1);
    record.KOP_R = grid.GetItemText(addressRow, 2);
    record.OMSCH = grid.GetItemText(valueRow, Blocks::ColDescription);
    record.INV_3 = grid.GetItemText(valueRow, Blocks::ColValue3);
    record.INV_4 = grid.GetItemText(valueRow, Blocks::ColValue4);
    record.ING_3 = grid.GetItemText(valueRow, Blocks::ColInput3);
    record.ING_4 = grid.GetItemText(valueRow, Blocks::ColInput4);
    return true;
}

std::unique_ptr<QMimeData> FunctionDragSource::Prepare(int row) const
{
    FunctionRecord* shared = SharedRecord();
    // Read into a local record first, so a failed read cannot leave the shared one half filled.
    FunctionRecord record;
    if (!shared || !ReadBlock(*m_Grid, row, record))
        return nullptr;
    *shared = record;
    auto data = std::make_unique<QMimeData>();
    data->setData(DrawingMime::kFunction, record.FUNCTIE.toUtf8());
    data->setText(record.FUNCTIE);
    return data;
}

bool FunctionDragSource::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_Viewport || watched != m_Viewport)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press of whichever button forgets the former row; only a left press sets a new one.
        m_PressRow = -1;
        if (mouse->button() == Qt::LeftButton) {
            m_PressAt = mouse->position().toPoint();
            // The event's position is relative to the viewport, while the cell lookup is given a
            // point in the grid.
            m_PressRow = m_Grid->GetCellFromPt(m_Viewport->mapTo(m_Grid, m_PressAt)).row;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_PressRow = -1;
    } else if (event->type() == QEvent::MouseMove && m_PressRow >= 0) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton) ||
            (mouse->position().toPoint() - m_PressAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        const int row = m_PressRow;
        // Forgotten before exec, which runs its own event loop: a move that arrives during or
        // after the drag must not start a second one.
        m_PressRow = -1;
        std::unique_ptr<QMimeData> data = Prepare(row);
        if (!data)
            return false;
        auto* drag = new QDrag(m_Grid);
        drag->setMimeData(data.release());
        // Blocks until the drop or the cancel, so the shared record is still filled when the drop
        // reads it.
        drag->exec(Qt::CopyAction);
        // Dropped or not, the drag is over: nothing is left to drop.
        if (FunctionRecord* shared = SharedRecord())
            shared->FUNCTIE.clear();
        return true;
    }
    return false;
}
