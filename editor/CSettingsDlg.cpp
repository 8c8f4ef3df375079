/*
 * Edits a drawing's settings by copying them. DoModal loads the public members into the widgets,
 * and accept copies the values back once the three number boxes have been read. The caller fills
 * the members before DoModal and takes them after IDOK; a cancelled dialog leaves them unchanged.
 * The background widgets are hidden but still loaded, so the picture file and the two list
 * positions pass through the same checks as if they were on screen.
 */
#include "editor/CSettingsDlg.h"

#include "editor/ControlId.h"
#include "editor/DialogButtons.h"
#include "editor/HPColorButton.h"
#include "editor/NumberBox.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexdraw {

CSettingsDlg::CSettingsDlg(QWidget* parent)
    : QDialog(parent),
      m_editPictureFile(withControlId(new QLineEdit(this), 1059)),
      m_cbPicturePos(withControlId(new QComboBox(this), 1060)),
      m_btnBrowse(withControlId(new QPushButton(QStringLiteral("..."), this), 1061)),
      m_btnFigureColor(withControlId(new HPColorButton(QStringLiteral("Figuur"), this), 1063)),
      m_btnBackColor(withControlId(new HPColorButton(QStringLiteral("Achtergrond"), this), 1062)),
      m_cbGradient(withControlId(new QComboBox(this), 1064)),
      m_chkAlignToGrid(withControlId(new QCheckBox(QStringLiteral("Align to grid"), this), 1054)),
      m_chkFullDrag(withControlId(new QCheckBox(QStringLiteral("Full draw moving"), this), 1052)),
      m_chkFastRefresh(withControlId(new QCheckBox(QStringLiteral("Snelle scherm refresh"), this), 1010)),
      m_chkShowGrid(withControlId(new QCheckBox(QStringLiteral("Toon grid"), this), 1053)),
      m_editGridWidth(AddNumberBox(this, 1055, NumberKind::Digits)),
      m_editGridHeight(AddNumberBox(this, 1056, NumberKind::Digits)),
      m_editMarkerSize(AddNumberBox(this, 1057, NumberKind::Decimal))
{
    setWindowTitle(QStringLiteral("Instellingen"));
    // The position in the list is the value of m_nPicturePos: 0 is "Geen", 8 "Gecentreerd", 11
    // "Tile". Reordering the texts would change what the caller's numbers mean.
    m_cbPicturePos->addItems({"Geen", "Linksboven", "Linksmidden", "Linksonder", "Rechtsboven", "Rechtsmidden",
                              "Rechtsobder", "Middenboven", "Gecentreerd", "Middenonder", "Geheel", "Tile"});
    // m_nGradient is a list position too, from 0 for "Geen" to 4 for "VerticaalGecentreerd".
    m_cbGradient->addItems(
        {"Geen", "LinksNaarRechts", "BovenNaarOnder", "HorizontaalGecentreerd", "VerticaalGecentreerd"});
    // Connected after the lists are filled, because the first item added to an empty combo box
    // becomes current and would already call the slot.
    connect(m_cbPicturePos, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CSettingsDlg::OnSelchangePicturePos);

    // The background section is made but never shown.
    auto* background = new QGroupBox(QStringLiteral("Achtergrond"), this);
    // Adding a widget to this layout moves it from the dialog into the group box, so hiding the
    // box hides them all.
    auto* hidden = new QGridLayout(background);
    hidden->addWidget(new QLabel(QStringLiteral("Figuur :"), background), 0, 0);
    hidden->addWidget(m_cbPicturePos, 0, 1);
    hidden->addWidget(m_editPictureFile, 1, 0);
    hidden->addWidget(m_btnBrowse, 1, 1);
    hidden->addWidget(new QLabel(QStringLiteral("Figuur kleur"), background), 2, 0);
    hidden->addWidget(m_btnFigureColor, 2, 1);
    hidden->addWidget(new QLabel(QStringLiteral("Achtergrond kleur"), background), 3, 0);
    hidden->addWidget(m_btnBackColor, 3, 1);
    hidden->addWidget(new QLabel(QStringLiteral("Gradient :"), background), 4, 0);
    hidden->addWidget(m_cbGradient, 4, 1);
    // An explicit hide holds when the dialog shows its children, and a hidden widget takes up no
    // room in the layout it joins below.
    background->hide();

    auto* grid = new QGroupBox(QStringLiteral("Grid opties"), this);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->addWidget(m_chkShowGrid, 0, 0, 1, 2);
    gridLayout->addWidget(m_chkAlignToGrid, 1, 0, 1, 2);
    gridLayout->addWidget(new QLabel(QStringLiteral("Breedte :"), grid), 2, 0);
    gridLayout->addWidget(m_editGridWidth, 2, 1);
    gridLayout->addWidget(new QLabel(QStringLiteral("Hoogte :"), grid), 3, 0);
    gridLayout->addWidget(m_editGridHeight, 3, 1);
    auto* marker = new QHBoxLayout;
    marker->addWidget(new QLabel(QStringLiteral("Marker grootte:"), this));
    marker->addWidget(m_editMarkerSize);
    auto* left = new QVBoxLayout;
    left->addWidget(m_chkFastRefresh);
    left->addWidget(m_chkFullDrag);
    left->addWidget(grid);
    left->addLayout(marker);
    left->addWidget(background);
    auto* buttons = AddOkCancel(this);
    buttons->setOrientation(Qt::Vertical);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(buttons, 0, Qt::AlignTop);
}

int CSettingsDlg::DoModal()
{
    m_editPictureFile->setText(m_strPictureFile);
    // A number outside the list selects nothing. With twelve entries 11 is kept, while 12 becomes
    // -1, and accept then returns that -1 to the caller.
    m_cbPicturePos->setCurrentIndex(m_nPicturePos >= 0 && m_nPicturePos < m_cbPicturePos->count() ? m_nPicturePos : -1);
    m_cbGradient->setCurrentIndex(m_nGradient >= 0 && m_nGradient < m_cbGradient->count() ? m_nGradient : -1);
    m_chkAlignToGrid->setChecked(m_bAlignToGrid);
    m_chkFullDrag->setChecked(m_bFullDrag);
    m_chkFastRefresh->setChecked(m_bFastRefresh);
    m_chkShowGrid->setChecked(m_bShowGrid);
    m_editGridWidth->setText(QString::number(m_nGridWidth));
    m_editGridHeight->setText(QString::number(m_nGridHeight));
    // QString::number writes six significant digits, which hides the noise of widening a float:
    // 0.1f shows as 0.1.
    m_editMarkerSize->setText(QString::number(double(m_fMarkerSize)));
    m_btnBackColor->setColor(m_crBackColor);
    m_btnFigureColor->setColor(m_crFigureColor);
    // Called directly because setCurrentIndex signals only a change: the list already stands at 0
    // after filling, so loading position 0 would not run the slot. It must follow the loading of
    // the file name, which it clears for "Geen".
    OnSelchangePicturePos();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

// Only position 0 locks the file; with nothing selected (-1) the name is kept and the browse
// button stays enabled.
void CSettingsDlg::OnSelchangePicturePos()
{
    // Without a picture ("Geen") there is no file.
    const bool none = m_cbPicturePos->currentIndex() == 0;
    if (none)
        m_editPictureFile->clear();
    m_editPictureFile->setReadOnly(none);
    m_btnBrowse->setEnabled(!none);
}

void CSettingsDlg::accept()
{
    // All three boxes are read before the first member is written, so a box without a number
    // leaves the dialog open and no setting half changed.
    const std::optional<int> width = TakeWholeNumber(m_editGridWidth);
    if (!width)
        return;
    const std::optional<int> height = TakeWholeNumber(m_editGridHeight);
    if (!height)
        return;
    const std::optional<double> marker = TakeDecimal(m_editMarkerSize);
    if (!marker)
        return;
    m_nGridWidth = *width;
    m_nGridHeight = *height;
    m_fMarkerSize = float(*marker);
    m_bAlignToGrid = m_chkAlignToGrid->isChecked();
    m_bFullDrag = m_chkFullDrag->isChecked();
    m_bFastRefresh = m_chkFastRefresh->isChecked();
    m_bShowGrid = m_chkShowGrid->isChecked();
    // The two colours are not read back; m_crBackColor and m_crFigureColor keep what the caller
    // put in.
    m_strPictureFile = m_editPictureFile->text();
    m_nPicturePos = m_cbPicturePos->currentIndex();
    m_nGradient = m_cbGradient->currentIndex();
    QDialog::accept();
}

} // namespace vexdraw
