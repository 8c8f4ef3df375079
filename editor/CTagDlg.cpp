/*
 * Edits a list of object tags in place, one at a time. ShowTag loads a tag into the fields and
 * makes it the current one; StoreTag writes the fields back to that tag, and has to run before
 * another is shown. List rows match positions in m_Tags, and m_filling keeps changes made by the
 * code from acting as a choice by the operator. Because storing, adding and deleting work on
 * m_Tags directly, a cancelled dialog can leave it changed, and only the result of DoModal tells
 * the caller.
 */
#include "editor/CTagDlg.h"

#include "editor/DialogButtons.h"
#include "editor/LeadingNumber.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexdraw {

namespace {
const QString kUndefined = QStringLiteral("Undef. value");
// These values are positions in m_cbType and must follow the order in which the constructor adds
// its texts.
enum TypePosition
{
    kString = 0,
    kShort = 1,
    kLong = 2,
    kFloat = 3
};
} // namespace

CTagDlg::CTagDlg(QWidget* parent)
    : QDialog(parent),
      m_editValue(new QLineEdit(this)),
      m_editName(new QLineEdit(this)),
      m_cbType(new QComboBox(this)),
      m_lbTags(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Object tags"));
    m_editValue->setObjectName(QStringLiteral("1095"));
    m_editName->setObjectName(QStringLiteral("1097"));
    m_cbType->setObjectName(QStringLiteral("1094"));
    m_cbType->addItems({QStringLiteral("String"), QStringLiteral("Short"), QStringLiteral("Long"), QStringLiteral("Float")});
    m_lbTags->setObjectName(QStringLiteral("1093"));
    auto* add = new QPushButton(QStringLiteral("Toevoegen tag"), this);
    add->setObjectName(QStringLiteral("1098"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then add a
    // tag instead of pressing the dialog's default button.
    add->setAutoDefault(false);
    auto* remove = new QPushButton(QStringLiteral("Verwijder tag"), this);
    remove->setObjectName(QStringLiteral("1099"));
    remove->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CTagDlg::OnAddTag);
    connect(remove, &QPushButton::clicked, this, &CTagDlg::OnDeleteTag);
    connect(m_lbTags, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            OnSelchangeTagList();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    auto* change = new QGroupBox(QStringLiteral(" Wijzig tag "), this);
    auto* fields = new QGridLayout(change);
    fields->addWidget(new QLabel(QStringLiteral("Name :"), change), 0, 0);
    fields->addWidget(m_editName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Type :"), change), 1, 0);
    fields->addWidget(m_cbType, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Waarde :"), change), 2, 0);
    fields->addWidget(m_editValue, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("Tag lijst :"), this));
    layout->addWidget(m_lbTags);
    layout->addWidget(change);
    layout->addWidget(AddOkCancel(this));
}

int CTagDlg::DoModal()
{
    FillList();
    if (m_lbTags->count() > 0) {
        // Selecting the row under m_filling skips OnSelchangeTagList, which would first store the
        // still unloaded fields; ShowTag is called directly instead.
        m_filling = true;
        m_lbTags->setCurrentRow(0);
        m_filling = false;
        ShowTag(0);
    }
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

// Rebuilds the rows from m_Tags and leaves none selected, so the caller selects a row and calls
// ShowTag afterwards. The flag is needed here as clearing the list can change its current row.
void CTagDlg::FillList()
{
    m_filling = true;
    m_lbTags->clear();
    for (const auto& tag : m_Tags)
        m_lbTags->addItem(tag->m_strName.isEmpty() ? QStringLiteral("Default") : tag->m_strName);
    m_lbTags->setCurrentRow(-1);
    m_filling = false;
}

void CTagDlg::ShowTag(int position)
{
    if (position < 0 || position >= int(m_Tags.size()))
        return;
    m_nCurrent = position;
    const TagEntry& tag = *m_Tags[std::size_t(position)];
    int type = kString;
    QString value = kUndefined;
    // An empty name marks the default tag. It holds its text in m_strText rather than m_varValue,
    // and its name and type cannot be edited.
    if (tag.m_strName.isEmpty()) {
        m_editName->setReadOnly(true);
        m_editName->setText(QStringLiteral("Default"));
        m_cbType->setEnabled(false);
        value = tag.m_strText;
    } else {
        m_editName->setReadOnly(false);
        m_editName->setText(tag.m_strName);
        m_cbType->setEnabled(true);
        if (const auto* v = std::get_if<qint16>(&tag.m_varValue)) {
            type = kShort;
            value = QString::number(*v);
        } else if (const auto* v = std::get_if<qint32>(&tag.m_varValue)) {
            type = kLong;
            value = QString::number(*v);
        } else if (const auto* v = std::get_if<float>(&tag.m_varValue)) {
            type = kFloat;
            // Six decimals are written, so 1.5 shows as 1.500000.
            value = QString::asprintf("%f", double(*v));
        } else if (const auto* v = std::get_if<QString>(&tag.m_varValue)) {
            value = *v;
        }
    }
    m_cbType->setCurrentIndex(type);
    m_editValue->setText(value);
    // Kept so that StoreTag can tell whether the operator touched a value that has no type and
    // shows as kUndefined.
    m_shownValue = value;
    m_shownType = type;
}

// Writes the fields to the tag at m_nCurrent, which need not be the selected row; with no valid
// current tag it does nothing.
void CTagDlg::StoreTag()
{
    if (m_nCurrent < 0 || m_nCurrent >= int(m_Tags.size()))
        return;
    TagEntry& tag = *m_Tags[std::size_t(m_nCurrent)];
    const QString value = m_editValue->text();
    if (tag.m_strName.isEmpty()) {
        tag.m_strText = value;
        return;
    }
    // An emptied name box keeps the old name, since an empty name would turn this into a default
    // tag.
    if (!m_editName->text().isEmpty())
        tag.m_strName = m_editName->text();
    // A value the dialog cannot show stays as it was unless the operator changed it.
    if (std::holds_alternative<std::monostate>(tag.m_varValue) && value == m_shownValue &&
        m_cbType->currentIndex() == m_shownType)
        return;
    // An empty box counts as zero for the number types; a string tag stores the empty text itself.
    const QString number = value.isEmpty() ? QStringLiteral("0") : value;
    switch (m_cbType->currentIndex()) {
    case kString:
        tag.m_varValue = value;
        break;
    case kShort:
        // Only the low 16 bits are kept and read as signed: 70000 becomes 4464, and 40000 becomes
        // -25536.
        tag.m_varValue = qint16(quint16(LeadingWhole(number) & 0xFFFF));
        break;
    case kLong:
        tag.m_varValue = qint32(quint32(LeadingWhole(number) & 0xFFFFFFFF));
        break;
    case kFloat:
        tag.m_varValue = float(LeadingDecimal(number));
        break;
    default:
        tag.m_varValue = std::monostate();
        break;
    }
}

void CTagDlg::OnSelchangeTagList()
{
    const int selected = m_lbTags->currentRow();
    if (selected < 0)
        return;
    // m_nCurrent still points to the previous tag here. ShowTag replaces both it and the fields,
    // so the edits must be stored first.
    StoreTag();
    ShowTag(selected);
}

void CTagDlg::OnAddTag()
{
    // Saves the edits of the current tag before the fields switch to the new one, which starts as
    // a Long of 0.
    StoreTag();
    m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QStringLiteral("New object tag"), QString(), qint32(0)}));
    FillList();
    const int last = int(m_Tags.size()) - 1;
    m_filling = true;
    m_lbTags->setCurrentRow(last);
    m_filling = false;
    ShowTag(last);
}

void CTagDlg::OnDeleteTag()
{
    const int selected = m_lbTags->currentRow();
    const int count = int(m_Tags.size());
    if (count < 1 || selected < 0 || selected >= count)
        return;
    if (m_Tags[std::size_t(selected)]->m_strName.isEmpty()) {
        platform::MessageBox(QStringLiteral("Unable to delete default object tag."), platform::MB_OK,
                             QStringLiteral("Tag editor"), this);
        return;
    }
    m_Tags.erase(m_Tags.begin() + selected);
    FillList();
    // The edits of the deleted tag go with it: nothing is stored before the next one shows.
    m_nCurrent = -1;
    // count is the number before the deletion. Of four tags, deleting row 1 shows row 1 again, now
    // the follower; deleting row 3 shows row 2, the new last one. Deleting the only tag gives -1,
    // and nothing is shown.
    const int next = selected < count - 1 ? selected : count - 2;
    if (next >= 0) {
        m_filling = true;
        m_lbTags->setCurrentRow(next);
        m_filling = false;
        ShowTag(next);
    }
}

void CTagDlg::accept()
{
    // The tag on display has been stored by no selection change yet, so its edits are taken over
    // here.
    StoreTag();
    QDialog::accept();
}

} // namespace vexdraw
