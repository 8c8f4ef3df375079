/*
 * Shows the settings of one object and hands them back through public members. The caller fills
 * the members and runs DoModal, which copies them to the controls; accept copies them back once
 * all numbers have been read. The helpers select and take form a pair: a value that a list cannot
 * show leaves it without a selection, and such a list does not touch its member on OK. The pattern
 * file is the exception, as it is stored at the moment it is chosen.
 */
#include "editor/CObjProp.h"

#include "drawing/TextEditBox.h"
#include "editor/DialogButtons.h"
#include "editor/HPColorButton.h"
#include "editor/NumberBox.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexdraw {

namespace {

QComboBox* list(QWidget* parent, unsigned id, const QStringList& entries)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::number(id));
    box->addItems(entries);
    return box;
}

// Index -1 means no selection in a QComboBox. A value beyond the list, such as 20 for a line
// style, thus shows as blank instead of as a wrong entry.
void select(QComboBox* box, int position)
{
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

// The offset undoes a shift made when the list was filled; without a selection the member keeps
// its value.
void take(QComboBox* box, int& member, int offset = 0)
{
    if (box->currentIndex() >= 0)
        member = box->currentIndex() + offset;
}

// The controls are created as children of the dialog; setLayout moves those in the layout into the
// box.
QGroupBox* group(QWidget* parent, const QString& title, QLayout* content)
{
    auto* box = new QGroupBox(title, parent);
    box->setLayout(content);
    return box;
}

} // namespace

// The positions in these lists are the values of the members, so their order is fixed. Some are
// also named in the header: "Link" is at 13 and "PolyLink" at 14 in the type list, and "Pattern
// ..." at 8 in the fill list. The draw mode is one higher than its position.
CObjProp::CObjProp(QWidget* parent)
    : QDialog(parent),
      m_cbShadow(list(this, 1019, {"Geen", "Licht", "Normaal", "Donker"})),
      m_cbDrawMode(list(this, 1020, {"Blackness", "Not Merge Pen", "Mask Not Pen", "Not Copy Pen", "Mask Pen Not",
                                     "Invert", "Xor Pen", "Not Mask Pen", "Mask Pen", "Not Xor Pen", "Not Pen",
                                     "Merge Not Pen", "Copy Pen", "Merge Pen Not", "Merge Pen", "Whiteness"})),
      m_cbFillStyle(list(this, 1018, {"Solid", "Transparent", "Horizontaal", "Verticaal", "FDiagonal", "BDiagonal",
                                      "Cross", "DiagCross", "Pattern ..."})),
      m_cbType(list(this, 1011, {"Container", "Line", "Rectangle", "Rounded", "Ellipse", "Arc", "Pie", "Chord",
                                 "Polyline", "Polygon", "Text", "Bitmap", "Picture", "Link", "PolyLink"})),
      m_cbLineStyle(list(this, 1012, {"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot", "Null", "Inside frame"})),
      m_editLeft(AddNumberBox(this, 1014, NumberKind::Whole)),
      m_editRight(AddNumberBox(this, 1015, NumberKind::Whole)),
      m_editTop(AddNumberBox(this, 1016, NumberKind::Whole)),
      m_editBottom(AddNumberBox(this, 1017, NumberKind::Whole)),
      m_editLineWidth(AddNumberBox(this, 1013, NumberKind::Decimal)),
      m_editShadowX(AddNumberBox(this, 1021, NumberKind::Whole)),
      m_editShadowY(AddNumberBox(this, 1022, NumberKind::Whole)),
      m_editAngle(AddNumberBox(this, 1024, NumberKind::Decimal)),
      m_btnShadowColor(new HPColorButton(QStringLiteral("Kleur"), this)),
      m_editText(new TextEditBox(this))
{
    m_editText->setObjectName(QStringLiteral("1025"));
    // Enter in the text box takes the same way as OK, including the checks of the numbers in
    // accept.
    connect(m_editText, &TextEditBox::entered, this, &CObjProp::accept);
    connect(m_editText, &TextEditBox::escaped, this, &CObjProp::reject);
    setWindowTitle(QStringLiteral("Object instellingen"));
    m_btnShadowColor->setObjectName(QStringLiteral("1023"));
    // The signal activated comes only from a choice by the user, even of the entry already shown.
    // With currentIndexChanged, filling the list in DoModal could open the file dialog, and
    // choosing "Pattern ..." twice in a row would not ask for a second file.
    connect(m_cbFillStyle, qOverload<int>(&QComboBox::activated), this, &CObjProp::OnSelchangeFillStyle);

    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    auto* general = new QGridLayout;
    general->addWidget(label("Type :"), 0, 0);
    general->addWidget(m_cbType, 0, 1, 1, 3);
    general->addWidget(label("Links :"), 1, 0);
    general->addWidget(m_editLeft, 1, 1);
    general->addWidget(label("Rechts :"), 1, 2);
    general->addWidget(m_editRight, 1, 3);
    general->addWidget(label("Boven :"), 2, 0);
    general->addWidget(m_editTop, 2, 1);
    general->addWidget(label("Onder :"), 2, 2);
    general->addWidget(m_editBottom, 2, 3);
    auto* line = new QHBoxLayout;
    line->addWidget(m_cbLineStyle);
    line->addWidget(label("Breedte :"));
    line->addWidget(m_editLineWidth);
    auto* fill = new QHBoxLayout;
    fill->addWidget(m_cbFillStyle);
    auto* mode = new QHBoxLayout;
    mode->addWidget(m_cbDrawMode);
    auto* shadow = new QGridLayout;
    shadow->addWidget(label("Stijl :"), 0, 0);
    shadow->addWidget(m_cbShadow, 0, 1, 1, 4);
    shadow->addWidget(label("X :"), 1, 0);
    shadow->addWidget(m_editShadowX, 1, 1);
    shadow->addWidget(label("Y :"), 1, 2);
    shadow->addWidget(m_editShadowY, 1, 3);
    shadow->addWidget(m_btnShadowColor, 1, 4);
    auto* angle = new QHBoxLayout;
    angle->addWidget(m_editAngle);
    auto* text = new QHBoxLayout;
    text->addWidget(m_editText);

    auto* left = new QVBoxLayout;
    left->addWidget(group(this, QStringLiteral("Algemeen :"), general));
    left->addWidget(group(this, QStringLiteral("Lijn stijl :"), line));
    left->addWidget(group(this, QStringLiteral("Vulling stijl :"), fill));
    left->addWidget(group(this, QStringLiteral("Teken mode :"), mode));
    left->addWidget(group(this, QStringLiteral("Schaduw :"), shadow));
    left->addWidget(group(this, QStringLiteral("Hoek"), angle));
    left->addWidget(group(this, QStringLiteral("Tekst :"), text));
    auto* buttons = AddOkCancel(this);
    buttons->setOrientation(Qt::Vertical);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(buttons, 0, Qt::AlignTop);
}

int CObjProp::DoModal()
{
    m_editLeft->setText(QString::number(m_nLeft));
    m_editRight->setText(QString::number(m_nRight));
    m_editTop->setText(QString::number(m_nTop));
    m_editBottom->setText(QString::number(m_nBottom));
    // QString::number writes at most six significant digits here, so the float 0.1f appears as 0.1
    // without the extra digits that its conversion to double brings.
    m_editLineWidth->setText(QString::number(double(m_fLineWidth)));
    m_editShadowX->setText(QString::number(m_nShadowX));
    m_editShadowY->setText(QString::number(m_nShadowY));
    m_editAngle->setText(QString::number(double(m_fAngle)));
    m_editText->setPlainText(m_strText);
    // An object without text shows a disabled box; accept tests the same flag before it reads the
    // box.
    m_editText->setEnabled(m_bHasText);
    select(m_cbType, m_nType);
    select(m_cbLineStyle, m_nLineStyle);
    select(m_cbFillStyle, m_nFillStyle);
    // Draw modes count from 1 and list positions from 0: mode 13 selects position 12, "Copy Pen".
    // The default 0 becomes -1, which selects nothing.
    select(m_cbDrawMode, m_nDrawMode - 1);
    select(m_cbShadow, m_nShadowStyle);
    m_btnShadowColor->setColor(m_crShadowColor);
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

// Writes m_strPatternFile at once, not on OK. A later choice of another style leaves the name in
// place, so m_nFillStyle has to tell whether a pattern is wanted.
void CObjProp::OnSelchangeFillStyle()
{
    if (m_cbFillStyle->currentIndex() != kPatternPosition)
        return;
    // Each choice of "Pattern ..." asks again; Cancel leaves no file.
    m_strPatternFile.clear();
    m_strPatternFile = platform::GetOpenFileName(QString(), QString(), QStringLiteral("Pattern file (*.bmp)"), this);
}

// Works in two passes: first all eight numbers are read into locals, then the members are written.
// A number that cannot be taken ends the call with the dialog still open and none of these members
// changed. A new field that can fail belongs in the first pass.
void CObjProp::accept()
{
    const std::optional<int> left = TakeWholeNumber(m_editLeft);
    if (!left)
        return;
    const std::optional<int> right = TakeWholeNumber(m_editRight);
    if (!right)
        return;
    const std::optional<int> top = TakeWholeNumber(m_editTop);
    if (!top)
        return;
    const std::optional<int> bottom = TakeWholeNumber(m_editBottom);
    if (!bottom)
        return;
    const std::optional<double> width = TakeDecimal(m_editLineWidth);
    if (!width)
        return;
    const std::optional<int> shadowX = TakeWholeNumber(m_editShadowX);
    if (!shadowX)
        return;
    const std::optional<int> shadowY = TakeWholeNumber(m_editShadowY);
    if (!shadowY)
        return;
    const std::optional<double> angle = TakeDecimal(m_editAngle);
    if (!angle)
        return;
    // From here on nothing returns early, so the members change together.
    take(m_cbType, m_nType);
    take(m_cbLineStyle, m_nLineStyle);
    take(m_cbFillStyle, m_nFillStyle);
    take(m_cbShadow, m_nShadowStyle);
    // Adds back the 1 that DoModal subtracted, so position 12 is stored as 13.
    take(m_cbDrawMode, m_nDrawMode, 1);
    m_crShadowColor = m_btnShadowColor->m_crColor;
    m_nLeft = *left;
    m_nRight = *right;
    m_nTop = *top;
    m_nBottom = *bottom;
    m_fLineWidth = float(*width);
    m_nShadowX = *shadowX;
    m_nShadowY = *shadowY;
    m_fAngle = float(*angle);
    // Without text the box holds only what DoModal put there, and the member stays as the caller
    // set it.
    if (m_bHasText)
        m_strText = m_editText->toPlainText();
    QDialog::accept();
}

} // namespace vexdraw
