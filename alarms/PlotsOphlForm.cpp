/*
 * Builds a form of fixed size in two stages: the constructor lays out the buttons, the text line
 * and the progress bar, and CreateGrids() adds the two grids later. Until then loggerGrid() and
 * chosenGrid() return null. Positions follow from the grid size and the gaps. The form does not
 * react to its controls itself; they are reached through the accessors or by the id that serves as
 * object name.
 */
#include "alarms/PlotsOphlForm.h"

#include "common/CGridCtrl.h"
#include "platform/CProgressCtrl.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The form in pixels: the two grids with the buttons between them, below them the fetch line,
// the progress bar and the start and cancel buttons.
constexpr int kMargin = 10;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 24;
constexpr int kGap = 12;
// Left edge of the second grid: 10 + 218 + 2 * 12 + 100 = 352. The form is then 352 + 218 + 10 =
// 580 wide.
constexpr int kChosenX = kMargin + PlotsOphlForm::kGridWidth + 2 * kGap + kButtonWidth;
constexpr int kFormWidth = kChosenX + PlotsOphlForm::kGridWidth + kMargin;
constexpr int kBelowGrids = kMargin + PlotsOphlForm::kGridHeight + kGap;

// Hands back the same pointer in its own type, so that a control is built, named and stored in one
// expression.
template <class Widget> Widget* place(Widget* widget, int id, const QRect& rect)
{
    widget->setObjectName(QString::number(id));
    widget->setGeometry(rect);
    return widget;
}

} // namespace

PlotsOphlForm::PlotsOphlForm(QWidget* parent) : QWidget(parent)
{
    const int buttonX = kMargin + kGridWidth + kGap;
    m_add = place(new QPushButton(QStringLiteral("Toevoegen >>"), this), kAdd,
                  QRect(buttonX, kMargin + 60, kButtonWidth, kButtonHeight));
    m_remove = place(new QPushButton(QStringLiteral("<< Verwijderen"), this), kRemove,
                     QRect(buttonX, kMargin + 120, kButtonWidth, kButtonHeight));
    const int lineWidth = kFormWidth - 2 * kMargin;
    m_current = place(new QLabel(QStringLiteral("Functies"), this), kCurrent,
                      QRect(kMargin, kBelowGrids, lineWidth, 18));
    m_progress = place(new platform::CProgressCtrl(this), kProgress,
                       QRect(kMargin, kBelowGrids + 24, lineWidth, 18));
    m_progress->setTextVisible(false);
    const int buttonY = kBelowGrids + 54;
    m_start = place(new QPushButton(QStringLiteral("Starten"), this), kStartStop,
                    QRect(kMargin + 40, buttonY, 90, kButtonHeight));
    m_cancel = place(new QPushButton(QStringLiteral("Annuleren"), this), kCancel,
                     QRect(kFormWidth - kMargin - 40 - 90, buttonY, 90, kButtonHeight));
    m_cancel->setDefault(true);
    // With kBelowGrids at 10 + 210 + 12 = 232, buttonY is 286 and the form 286 + 24 + 10 = 320
    // high.
    setFixedSize(kFormWidth, buttonY + kButtonHeight + kMargin);
}

CGridCtrl* PlotsOphlForm::createGrid(int id, const QRect& rect)
{
    auto* grid = new CGridCtrl;
    grid->setObjectName(QString::number(id));
    grid->Create(rect, this, id);
    grid->setFrameShape(QFrame::Box);
    grid->SetColumnCount(2);
    grid->SetFixedRowCount(1);
    grid->SetAutoRedraw(true);
    grid->EnableSelection(true);
    grid->SetEditable(false);
    grid->SetHeaderSort(true);
    grid->SetListMode(true);
    grid->SetSingleRowSelection(true);
    return grid;
}

void PlotsOphlForm::CreateGrids()
{
    m_loggers = createGrid(kLoggers, QRect(kMargin, kMargin, kGridWidth, kGridHeight));
    m_chosen = createGrid(kChosen, QRect(kChosenX, kMargin, kGridWidth, kGridHeight));
}
