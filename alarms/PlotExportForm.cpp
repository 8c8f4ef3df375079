/*
 * Builds the controls of a form with a fixed size and hands them out through accessors; what they
 * do is connected by the owner. The constructor makes everything but the two grids, measures the
 * column between them and keeps the extra width it needs in m_widened. CreateGrids has to follow
 * before the grid accessors give anything but null, and uses that width to place the chosen grid.
 */
#include "alarms/PlotExportForm.h"

#include "common/CGridCtrl.h"

#include <algorithm>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The grids stand on fixed rectangles; the period, the installation and the buttons are laid
// out above, between and below them.
const QRect kAvailableRect(QPoint(2, 90), QPoint(265, 300));
// A rectangle made from two points includes both: 364 to 626 is 263 pixels wide and 90 to 300 is
// 211 high. The texts and buttons below start at kBelowGrids, just past that last line.
const QRect kChosenRect(QPoint(364, 90), QPoint(626, 300));
constexpr int kFormWidth = 630;
constexpr int kTopHeight = 84;
constexpr int kBelowGrids = 306;
constexpr int kFormHeight = 400;

// Returns the widget in its own type, so that it can be created, named and assigned in one
// expression.
template <class Widget> Widget* named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// The editors arrive without a parent; adding them to the group's layout makes the group their
// owner.
QGroupBox* periodGroup(const QString& title, QDateEdit* date, QTimeEdit* time, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(group);
    date->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    date->setCalendarPopup(true);
    time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    layout->addWidget(date);
    layout->addWidget(time);
    return group;
}

} // namespace

PlotExportForm::PlotExportForm(QWidget* parent) : QWidget(parent)
{
    auto* top = new QWidget(this);
    top->setGeometry(0, 0, kFormWidth, kTopHeight);
    auto* topLayout = new QHBoxLayout(top);
    m_beginDate = named(new QDateEdit, kBeginDate);
    m_beginTime = named(new QTimeEdit, kBeginTime);
    m_endDate = named(new QDateEdit, kEndDate);
    m_endTime = named(new QTimeEdit, kEndTime);
    topLayout->addWidget(periodGroup(QStringLiteral(" Begin datum/tijd "), m_beginDate, m_beginTime, top));
    auto* installationGroup = new QGroupBox(QStringLiteral(" Installatie "), top);
    auto* installationLayout = new QHBoxLayout(installationGroup);
    m_installation = named(new QComboBox, kInstallation);
    m_installation->setMinimumWidth(150);
    installationLayout->addWidget(m_installation);
    // The stretch gives the installation list the width that the two period groups leave over.
    topLayout->addWidget(installationGroup, 1);
    topLayout->addWidget(periodGroup(QStringLiteral(" Eind datum/tijd "), m_endDate, m_endTime, top));

    auto* middle = new QWidget(this);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    m_add = named(new QPushButton(QStringLiteral("Toevoegen >>")), kAdd);
    m_remove = named(new QPushButton(QStringLiteral("<< Verwijderen")), kRemove);
    auto* countLabel = named(new QLabel(QStringLiteral("Totaal aantal functies :")), kCountLabel);
    countLabel->setWordWrap(true);
    m_count = named(new QLabel, kCount);
    middleLayout->addStretch();
    middleLayout->addWidget(m_add);
    middleLayout->addWidget(m_remove);
    middleLayout->addSpacing(20);
    middleLayout->addWidget(countLabel);
    middleLayout->addWidget(m_count);
    middleLayout->addStretch();
    // The buttons between the grids keep their whole texts: where the font needs more room than
    // the gap, the chosen grid and the form move over by the difference.
    const int gap = kChosenRect.left() - kAvailableRect.right() - 16;
    // The gap is 364 - 265 - 16 = 83 pixels, with 8 free on either side. The size hint is complete
    // only now that all widgets are in the layout. A hint of 120 gives 37 extra pixels: the chosen
    // grid then starts at 401 and the form is 667 wide; a hint of 83 or less changes nothing.
    m_widened = std::max(0, middle->sizeHint().width() - gap);
    middle->setGeometry(kAvailableRect.right() + 8, kAvailableRect.top(), gap + m_widened,
                        kAvailableRect.height());
    // The top was placed before the extra width was known, so it is stretched to the form's final
    // width here.
    top->resize(kFormWidth + m_widened, kTopHeight);

    auto* bottom = new QWidget(this);
    bottom->setGeometry(0, kBelowGrids, kFormWidth + m_widened, kFormHeight - kBelowGrids);
    auto* bottomLayout = new QVBoxLayout(bottom);
    m_status = named(new QLabel, kStatus);
    bottomLayout->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    m_exportDelete = named(new QPushButton(QStringLiteral("Exporteren en verwijderen")), kExportDelete);
    m_delete = named(new QPushButton(QStringLiteral("Verwijderen")), kDelete);
    m_export = named(new QPushButton(QStringLiteral("Exporteren")), kExport);
    m_graph = named(new QPushButton(QStringLiteral("Grafiek")), kGraph);
    m_cancel = named(new QPushButton(QStringLiteral("Annuleren")), kCancel);
    m_cancel->setDefault(true);
    for (QPushButton* button : {m_exportDelete, m_delete, m_export, m_graph, m_cancel})
        buttons->addWidget(button);
    bottomLayout->addLayout(buttons);
    setFixedSize(kFormWidth + m_widened, kFormHeight);
}

// Both grids get the same set-up and differ in id, place and whether their cells can be edited.
// Row 0 is the fixed header, which is why code that counts functions takes one off the row count.
CGridCtrl* PlotExportForm::createGrid(int id, const QRect& rect, bool editable)
{
    auto* grid = new CGridCtrl;
    grid->setObjectName(QString::number(id));
    grid->Create(rect, this, id);
    grid->setFrameShape(QFrame::Box);
    grid->SetColumnCount(2);
    grid->SetFixedRowCount(1);
    grid->SetAutoRedraw(true);
    grid->EnableSelection(true);
    grid->SetEditable(editable);
    grid->SetHeaderSort(true);
    grid->SetListMode(true);
    grid->SetSingleRowSelection(true);
    return grid;
}

// To be called once, after construction: each call makes two new grids. The chosen grid moves
// right by the same m_widened that the constructor added to the middle column and the form, so the
// three stay in line.
void PlotExportForm::CreateGrids()
{
    m_available = createGrid(kAvailable, kAvailableRect, true);
    m_chosen = createGrid(kChosen, kChosenRect.translated(m_widened, 0), false);
}
