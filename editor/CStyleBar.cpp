/*
 * Builds a tool bar with four colour lists and a back-style button, and reports what they show.
 * The lists are made and added while the members are initialised, so the declaration order of the
 * members sets their order on the bar. The getters read the widgets directly; the bar keeps no
 * copy of a choice.
 */
#include "editor/CStyleBar.h"

#include "editor/CBackStyleButton.h"
#include "editor/CColorComboBox.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QLabel>

namespace vexdraw {

namespace {
constexpr int kListWidth = 100;
constexpr int kGap = 12;

void addGap(QToolBar* bar)
{
    auto* gap = new QWidget(bar);
    gap->setFixedWidth(kGap);
    bar->addWidget(gap);
}

// The colour dialog of the lists offers sixteen greys as custom colours, kept for the run;
// what the operator defines there is offered again.
void setCustomGreys()
{
    // The custom colours belong to the application, not to one dialog, so filling them again for a
    // second bar would overwrite what the operator defined.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Steps of 17 spread the greys over the full range: 0 gives black, 1 gives 17, 15 gives 255.
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
        QColorDialog::setCustomColor(i, QColor(17 * i, 17 * i, 17 * i));
}
} // namespace

CStyleBar::CStyleBar(platform::CMDIFrameWnd* frame)
    : platform::CToolBar(QStringLiteral("Stijlen"), frame),
      m_cbLineColor(addList(411, 70, QStringLiteral("Lijn kleur :"), 410, 1, 0, Qt::black)),
      m_cbFillColor(addList(421, 70, QStringLiteral("Vul kleur :"), 420, 2, 15, Qt::white)),
      m_cbTextColor(addList(461, 80, QStringLiteral("Tekst kleur :"), 460, 4, 0, Qt::black)),
      m_cbBackColor(addList(431, 120, QStringLiteral("Achtergrondkleur :"), 430, 8, 15, Qt::white)),
      m_btnBackStyle(new CBackStyleButton(this))
{
    setCustomGreys();
    auto* label = new QLabel(QStringLiteral("Achtergrondstijl :"), this);
    label->setObjectName(QStringLiteral("441"));
    label->setFixedWidth(110);
    addWidget(label);
    // The button is a square as high as a list, so the row lines up.
    m_nButtonSize = m_cbLineColor->sizeHint().height();
    m_btnBackStyle->setObjectName(QStringLiteral("440"));
    m_btnBackStyle->setFixedSize(m_nButtonSize, m_nButtonSize);
    addWidget(m_btnBackStyle);
}

CColorComboBox* CStyleBar::addList(unsigned labelId, int labelWidth, const QString& text, unsigned id, int bit,
                                   int entry, const QColor& custom)
{
    // The first list, known by its label id, starts the bar without a gap.
    if (labelId != 411)
        addGap(this);
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::number(labelId));
    label->setFixedWidth(labelWidth);
    addWidget(label);
    auto* list = new CColorComboBox(this);
    list->setObjectName(QString::number(id));
    list->setFixedWidth(kListWidth);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The four lists get separate bits: 1, 2, 4 and 8.
    list->SetStyleBit(bit);
    list->m_crCustom = custom;
    list->setCurrentIndex(entry);
    addWidget(list);
    return list;
}

QColor CStyleBar::GetLineColor() const
{
    return m_cbLineColor->color();
}

QColor CStyleBar::GetFillColor() const
{
    return m_cbFillColor->color();
}

QColor CStyleBar::GetTextColor() const
{
    return m_cbTextColor->color();
}

QColor CStyleBar::GetBackColor() const
{
    return m_cbBackColor->color();
}

int CStyleBar::backStyle() const
{
    return m_btnBackStyle->m_bOpaque;
}

} // namespace vexdraw
