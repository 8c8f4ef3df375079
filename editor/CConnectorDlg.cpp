/*
 * Edits three connectors through one set of controls. m_nCurrent names the connector whose values
 * the controls hold: ShowConnector loads them and StoreConnector writes them back to m_Connectors.
 * A switch must store before it shows, or the edits of the connector being left would be lost. The
 * caller fills m_Connectors before DoModal, which starts with the first connector.
 */
#include "editor/CConnectorDlg.h"

#include "drawing/ConnectorShape.h"
#include "editor/ControlId.h"
#include "editor/DialogButtons.h"
#include "editor/HPColorButton.h"
#include "editor/LeadingNumber.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace vexdraw {

CConnectorDlg::CConnectorDlg(QWidget* parent)
    : QDialog(parent),
      m_btnColor(withControlId(new HPColorButton(QStringLiteral("Kleur"), this), 1043)),
      m_editWidth(withControlId(new QLineEdit(this), 1039)),
      m_editLength(withControlId(new QLineEdit(this), 1040)),
      m_chkShort(withControlId(new QCheckBox(QStringLiteral("Short"), this), 1042)),
      m_chkInverted(withControlId(new QCheckBox(QStringLiteral("Geïnverteerd"), this), 1041)),
      m_chkFill(withControlId(new QCheckBox(QStringLiteral("Vulling"), this), 1010)),
      m_cbShape(withControlId(new QComboBox(this), 1101)),
      m_cbConnector(withControlId(new QComboBox(this), 1037))
{
    setWindowTitle(QStringLiteral("Connector "));
    // The position in this list is the shape number that is stored and drawn, so the order matters
    // and the count must equal kShapes.
    const QStringList shapes{"Geen",        "Rechthoek",     "Diamond",    "Achthoek",      "Ellipse", "Open pijl",
                             "Stealth Arrow", "Fill Arrow", "Baseline", "BaselineArrow", "Cross"};
    m_cbShape->setIconSize(QSize(16, 16));
    for (int i = 0; i < shapes.size(); ++i)
        m_cbShape->addItem(ShapeImage(i), shapes.at(i));
    // In the order of m_Connectors: start, end, centre.
    m_cbConnector->addItems({QStringLiteral("Begin"), QStringLiteral("Eind"), QStringLiteral("Gecenteerd")});
    // activated answers only the user, so setCurrentIndex in ShowConnector does not call back into
    // OnSelchangeConnector.
    connect(m_cbConnector, qOverload<int>(&QComboBox::activated), this, &CConnectorDlg::OnSelchangeConnector);

    auto* shape = new QGroupBox(QStringLiteral("Shape"), this);
    auto* grid = new QGridLayout(shape);
    grid->addWidget(new QLabel(QStringLiteral("Stijl :"), shape), 0, 0);
    grid->addWidget(m_cbShape, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Breedte :"), shape), 1, 0);
    grid->addWidget(m_editWidth, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Lengte :"), shape), 2, 0);
    grid->addWidget(m_editLength, 2, 1);
    grid->addWidget(m_chkShort, 3, 0, 1, 2);
    grid->addWidget(m_chkFill, 4, 0, 1, 2);
    grid->addWidget(m_chkInverted, 5, 0, 1, 2);
    auto* colour = new QGroupBox(QStringLiteral("Kleur"), this);
    (new QVBoxLayout(colour))->addWidget(m_btnColor);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Kies connector :"), this));
    layout->addWidget(m_cbConnector);
    layout->addWidget(shape);
    layout->addWidget(colour);
    layout->addWidget(AddOkCancel(this));
}

// Draws the shape on a short horizontal line from x = 1 to x = 14 at half height; shape 0 gets no
// line.
QIcon CConnectorDlg::ShapeImage(int shape)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    if (shape > 0)
        painter.drawLine(QPointF(1, 8), QPointF(14, 8));
    DrawConnectorShape(painter, Connector{shape, 8.0f, 8.0f, 0, Qt::black}, QPointF(1, 8), QPointF(14, 8), 1.0);
    // Painting must end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(picture);
}

int CConnectorDlg::DoModal()
{
    // After an earlier run the first connector may still count as shown, and ShowConnector would
    // return without loading the caller's new values.
    m_nCurrent = -1;
    ShowConnector(0);
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

// Loads a connector into the controls; an index outside 0 to 2 is ignored. When the connector is
// already shown, the boxes keep the text as it was typed.
void CConnectorDlg::ShowConnector(int index)
{
    if (index == m_nCurrent || index < 0 || index >= 3)
        return;
    m_nCurrent = index;
    const ConnectorSettings& c = m_Connectors[std::size_t(index)];
    m_cbConnector->setCurrentIndex(index);
    // A shape number outside the list leaves the box without a selection, and StoreConnector then
    // keeps the number as it is.
    m_cbShape->setCurrentIndex(c.shape >= 0 && c.shape < kShapes ? c.shape : -1);
    // The box shows two decimals, so 1.239 appears as 1.24, and StoreConnector later reads the
    // text of the box.
    m_editLength->setText(QString::asprintf("%.2f", double(c.length)));
    m_editWidth->setText(QString::asprintf("%.2f", double(c.width)));
    m_chkShort->setChecked(c.flags & kConnectorShort);
    m_chkFill->setChecked(c.flags & kConnectorFilled);
    m_chkInverted->setChecked(c.flags & kConnectorInverted);
    m_btnColor->setColor(c.colour);
}

// Writes the controls back to the connector that m_nCurrent names; at -1 nothing has been loaded
// and nothing is written.
void CConnectorDlg::StoreConnector()
{
    if (m_nCurrent < 0 || m_nCurrent >= 3)
        return;
    ConnectorSettings& c = m_Connectors[std::size_t(m_nCurrent)];
    if (m_cbShape->currentIndex() >= 0)
        c.shape = qint16(m_cbShape->currentIndex());
    // An emptied box keeps its value.
    if (!m_editLength->text().isEmpty())
        c.length = float(LeadingDecimal(m_editLength->text()));
    if (!m_editWidth->text().isEmpty())
        c.width = float(LeadingDecimal(m_editWidth->text()));
    // Built anew from the three check boxes, so a cleared box also clears its flag: "Short" with
    // "Geïnverteerd" gives 2 + 8 = 10.
    c.flags = 0;
    if (m_chkShort->isChecked())
        c.flags |= kConnectorShort;
    if (m_chkFill->isChecked())
        c.flags |= kConnectorFilled;
    if (m_chkInverted->isChecked())
        c.flags |= kConnectorInverted;
    c.colour = m_btnColor->m_crColor;
}

void CConnectorDlg::OnSelchangeConnector()
{
    const int selected = m_cbConnector->currentIndex();
    if (selected < 0)
        return;
    // The list already stands at the new connector, but m_nCurrent still names the old one, which
    // is where the edits belong.
    StoreConnector();
    ShowConnector(selected);
}

void CConnectorDlg::accept()
{
    // The connector on show has not been stored by a switch, so OK must store it before the dialog
    // closes.
    StoreConnector();
    QDialog::accept();
}

} // namespace vexdraw
