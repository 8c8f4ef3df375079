/*
 * Edits the hot spot settings of one object through public members: the caller fills them, runs
 * DoModal and reads them back after IDOK. The constructor builds the controls once; DoModal copies
 * the members into the controls before the dialog runs and the controls into the members after OK.
 */
#include "editor/CInfoDlg.h"

#include "drawing/TextEditBox.h"
#include "editor/DialogButtons.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexdraw {

// box() can run in this list because the QDialog part already exists and can be the parent of the
// check boxes.
CInfoDlg::CInfoDlg(QWidget* parent)
    : QDialog(parent),
      m_hotSpot(box(1080, QStringLiteral("HotSpot"))),
      m_webUrl(box(1081, QStringLiteral("Web URL"))),
      m_visible(box(1010, QStringLiteral("Zichtbaar"))),
      m_click(box(1087, QStringLiteral("Klik"))),
      m_doubleClick(box(1088, QStringLiteral("Dubbele klik"))),
      m_cursor(box(1089, QStringLiteral("Cursor"))),
      m_tag(new TextEditBox(this)),
      m_url(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Hot spot parameters"));
    m_tag->setObjectName(QStringLiteral("1082"));
    // Without wrapping, a line break seen in the box is one that is really in the tag text.
    m_tag->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Enter is the dialog's (OK); Ctrl+Enter is a new line in the tag text.
    connect(m_tag, &TextEditBox::entered, this, &QDialog::accept);
    connect(m_tag, &TextEditBox::escaped, this, &QDialog::reject);
    m_url->setObjectName(QStringLiteral("1083"));
    auto* boxes = new QGridLayout;
    const QCheckBox* order[] = {m_hotSpot, m_webUrl, m_visible, m_click, m_doubleClick, m_cursor};
    // Three boxes a row: index 4, the double click, lands in row 1, column 1.
    for (int i = 0; i < 6; ++i)
        boxes->addWidget(const_cast<QCheckBox*>(order[i]), i / 3, i % 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(new QLabel(QStringLiteral("HotSpot info (ObjTag) :"), this));
    layout->addWidget(m_tag);
    layout->addWidget(new QLabel(QStringLiteral("URL :"), this));
    layout->addWidget(m_url);
    layout->addWidget(AddOkCancel(this));
}

QCheckBox* CInfoDlg::box(unsigned id, const QString& text)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QString::number(id));
    return check;
}

int CInfoDlg::DoModal()
{
    // One table serves both directions, so a box is read back into the same member that set it.
    const std::pair<QCheckBox*, bool*> boxes[]{{m_hotSpot, &m_bHotSpot}, {m_webUrl, &m_bWebUrl},
                                               {m_visible, &m_bVisible}, {m_click, &m_bClick},
                                               {m_doubleClick, &m_bDoubleClick}, {m_cursor, &m_bCursor}};
    for (const auto& [check, member] : boxes)
        check->setChecked(*member);
    m_tag->setPlainText(m_strObjectTag);
    m_url->setText(m_strUrl);
    // Leaving here on Cancel keeps the members as the caller set them.
    if (exec() != QDialog::Accepted)
        return platform::IDCANCEL;
    for (const auto& [check, member] : boxes)
        *member = check->isChecked();
    m_strObjectTag = m_tag->toPlainText();
    m_strUrl = m_url->text();
    return platform::IDOK;
}

} // namespace vexdraw
