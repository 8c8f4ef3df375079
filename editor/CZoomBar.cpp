/*
 * Fills an editable box with fixed percentages plus one custom entry, and reports a pick to the
 * main frame. Typing and SetZoomPercent both end in SetCustomZoom, which rewrites the custom
 * entry. GetZoomPercent turns the selected entry back into a number.
 */
#include "editor/CZoomBar.h"

#include "editor/CMainFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace vexdraw {

CZoomBar::CZoomBar(platform::CMDIFrameWnd* frame) : platform::CToolBar(QStringLiteral("Zoom"), frame), m_box(new QComboBox(this))
{
    auto* label = new QLabel(QStringLiteral(" Zoom :"), this);
    label->setObjectName(QStringLiteral("451"));
    label->setFixedWidth(80);
    addWidget(label);
    m_box->setObjectName(QStringLiteral("450"));
    m_box->setEditable(true);
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setFixedWidth(100);
    for (int i = 0; i < kZoomCount; ++i)
        m_box->addItem(QStringLiteral("%1 %").arg(kZooms[i]), i);
    m_box->addItem(QStringLiteral("100 %"), kZoomCount);
    m_box->setCurrentIndex(kZoomCount);
    m_nCustomZoom = 100;
    addWidget(m_box);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // SetZoomPercent does not set off a zoom.
    connect(m_box, qOverload<int>(&QComboBox::activated), this, &CZoomBar::OnSelchange);
    connect(m_box, &QComboBox::editTextChanged, this, &CZoomBar::OnEditchange);
}

int CZoomBar::GetZoomPercent() const
{
    const int selected = m_box->currentIndex();
    if (selected < 0)
        return 100;
    // Index 13, one past the end of kZooms, is the custom entry.
    return selected < kZoomCount ? kZooms[selected] : m_nCustomZoom;
}

void CZoomBar::SetZoomPercent(int percent)
{
    SetCustomZoom(percent, true);
}

void CZoomBar::SetCustomZoom(int percent, bool select)
{
    m_nCustomZoom = percent;
    // Changing the entry or the edit text below emits editTextChanged; the flag keeps OnEditchange
    // from calling back in here.
    m_setting = true;
    // Saved first, since setItemText can overwrite the edit text. Typing "75" makes the entry "75
    // %" while the box still reads "75".
    const QString typed = m_box->currentText();
    // A typed text that is no percentage leaves the entry empty.
    m_box->setItemText(kZoomCount, percent > 0 ? QStringLiteral("%1 %").arg(percent) : QString());
    if (select)
        m_box->setCurrentIndex(kZoomCount);
    else
        m_box->setEditText(typed);
    m_setting = false;
}

void CZoomBar::OnSelchange(int index)
{
    if (index < 0)
        return;
    m_nSel = index;
    if (auto* frame = qobject_cast<CMainFrame*>(parentWidget()))
        frame->OnZoomChosen(nullptr);
}

void CZoomBar::OnEditchange(const QString& text)
{
    if (m_setting)
        return;
    static const QRegularExpression leading(QStringLiteral("^\\s*([0-9]+)"));
    const QRegularExpressionMatch match = leading.match(text);
    // "75 %" gives 75; a text without leading digits, or with more than an int holds, gives 0.
    SetCustomZoom(match.hasMatch() ? match.captured(1).toInt() : 0, false);
}

} // namespace vexdraw
