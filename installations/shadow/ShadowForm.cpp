/*
 * Builds the form shared by the fetch and the write-back, with the ids and a few positions chosen
 * by the Ids set it is given. The constructor places the fixed controls, while the two lists come
 * from a separate CreateLists call, so available() and chosen() are null until that call.
 * Positions are converted through m_units, which is made from the form's own font. The form holds
 * no transfer logic; it hands out its controls through accessors.
 */
#include "installations/shadow/ShadowForm.h"

#include "common/CGridCtrl.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The form in dialog units, as the dialog resource has it.
constexpr int kFormWidth = 348;
constexpr int kFormHeight = 216;

// The lists in pixels of the view, left, top, right and bottom.
const QRect kAvailableRect(2, 40, 210 - 2, 240 - 40);
// QRect takes a width and a height, so right and bottom are turned into differences: 518 - 310 =
// 208 wide and 240 - 40 = 200 high, the same size as the available list.
const QRect kChosenRect(310, 40, 518 - 310, 240 - 40);

} // namespace

// The values are matched to the fields of Ids by position, so a field added or moved there must be
// added or moved in both sets.
const ShadowForm::Ids ShadowForm::kFetch = {1254, 1255, 1269, 1266, 1267, 1298, 1299, false};
// The list ids run the other way round here: available is 1301 and chosen 1300, against 1298 and
// 1299 for the fetch.
const ShadowForm::Ids ShadowForm::kWriteBack = {1294, 1295, 1293, 1296, 1297, 1301, 1300, true};

// An id of 0 leaves the control without an object name, as for the two group boxes.
template <class Widget> Widget* ShadowForm::place(Widget* widget, int id, const QRect& rect)
{
    if (id != 0)
        widget->setObjectName(QString::number(id));
    widget->setGeometry(rect);
    return widget;
}

ShadowForm::ShadowForm(const Ids& ids, QWidget* parent) : QWidget(parent), m_ids(ids), m_units(font())
{
    // m_units is initialised before the body runs, so dialogRect can be used from this first line
    // on.
    setFixedSize(dialogRect(0, 0, kFormWidth, kFormHeight).size());

    place(new QGroupBox(QStringLiteral(" Selecteer "), this), 0, dialogRect(2, 0, 344, 22));
    m_scopeGroup = new QButtonGroup(this);
    const struct
    {
        const char* caption;
        QRect rect;
    } scopes[] = {{"Installatie", dialogRect(7, 9, 44, 10)},
                  {"Subsystemen", dialogRect(101, 9, 57, 10)},
                  {"Groepen", dialogRect(201, 9, 43, 10)},
                  {"Subgroepen", dialogRect(286, 9, 54, 10)}};
    // The index serves three ends: the control id (1258 + 2 = 1260 for Groepen), the id in the
    // button group and the position in m_scopes. The table above must therefore stay in scope
    // order.
    for (int scope = 0; scope < 4; ++scope) {
        auto* button = place(new QRadioButton(QString::fromUtf8(scopes[scope].caption), this),
                             kScopeFirst + scope, scopes[scope].rect);
        m_scopeGroup->addButton(button, scope);
        m_scopes << button;
    }

    m_add = place(new QPushButton(QStringLiteral("Toevoegen >>"), this), kAdd,
                  dialogRect(143, 53, 60, 14));
    m_remove = place(new QPushButton(QStringLiteral("<< Verwijderen"), this), kRemove,
                     dialogRect(143, 95, 60, 14));

    m_totalLabel = place(new QLabel(QStringLiteral("Totaal aantal functies :"), this), kTotalLabel,
                         ids.writeBack ? dialogRect(239, 151, 74, 8) : dialogRect(233, 151, 81, 8));
    m_totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total = place(new QLabel(QStringLiteral("99999"), this), kTotal, dialogRect(318, 151, 21, 8));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    place(new QGroupBox(this), 0, dialogRect(2, 157, 343, 39));
    m_picture = place(new QLabel(this), kPicture,
                      ids.writeBack ? dialogRect(8, 165, 27, 25) : dialogRect(8, 167, 27, 25));
    m_subgroupName = place(new QLabel(QStringLiteral("Subgroepnaam"), this), ids.subgroupName,
                           dialogRect(41, 165, 107, 8));
    m_functionLine = place(new QLabel(QStringLiteral("Functies"), this), ids.functionLine,
                           dialogRect(153, 165, 185, 8));
    m_progress = place(new QProgressBar(this), ids.progress, dialogRect(10, 178, 328, 13));
    m_progress->setTextVisible(false);

    m_startStop = place(new QPushButton(QStringLiteral("Starten"), this), ids.startStop,
                        dialogRect(31, 200, 50, 14));
    m_cancel = place(new QPushButton(QStringLiteral("Annuleren"), this), ids.cancel,
                     dialogRect(247, 200, 50, 14));
    m_cancel->setDefault(true);
    // Called last, when the controls above have their texts and positions; the lists do not exist
    // yet at this point.
    platform::DialogUnits::fitTexts(this);
}

CGridCtrl* ShadowForm::createList(int id, const QRect& rect)
{
    auto* grid = new CGridCtrl;
    grid->setObjectName(QString::number(id));
    grid->Create(rect, this, id);
    grid->setFrameShape(QFrame::Box);
    grid->SetColumnCount(4);
    // The header takes row 0, so data rows start at 1, which the row loops and selection checks of
    // ShadowScope count on.
    grid->SetFixedRowCount(1);
    grid->SetRedraw(true);
    grid->SetAutoRedraw(true);
    grid->EnableSelection(true);
    grid->SetEditable(false);
    grid->SetHeaderSort(true);
    grid->SetListMode(true);
    grid->SetSingleRowSelection(true);
    // Columns 2 and 3 exist but have no width: they carry the last function number and the
    // subgroup id along with each subgroup row.
    grid->SetColumnWidth(2, 0);
    grid->SetColumnWidth(3, 0);
    return grid;
}

// Meant for one call per form, since a second call would replace both pointers with new lists.
void ShadowForm::CreateLists()
{
    m_available = createList(m_ids.available, m_units.pixels(kAvailableRect));
    m_chosen = createList(m_ids.chosen, m_units.pixels(kChosenRect));
}

// The flags are matched to the buttons by the order in which the constructor added them. Only the
// enabled state changes; the checked button stays checked.
void ShadowForm::EnableScopes(bool installation, bool subsystems, bool groups, bool subgroups)
{
    m_scopes[0]->setEnabled(installation);
    m_scopes[1]->setEnabled(subsystems);
    m_scopes[2]->setEnabled(groups);
    m_scopes[3]->setEnabled(subgroups);
}
