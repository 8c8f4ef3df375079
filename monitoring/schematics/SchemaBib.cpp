/*
 * Shows the symbol page in a modal dialog and hands the choice over through the clipboard. DoModal
 * loads the page and puts the control in run mode before exec blocks; a double hit then copies the
 * symbol and accepts, while "Terug" rejects without copying.
 */
#include "monitoring/schematics/SchemaBib.h"

#include "drawing/DrawingControl.h"
#include "monitoring/schematics/SchemaPages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SchemaBib::SchemaBib(const QDir& base, QWidget* parent) : QDialog(parent), m_Base(base)
{
    setWindowTitle(QStringLiteral("Symbolen bibiliotheek"));
    // 509 by 337 dialog units.
    resize(764, 548);
    m_Control = new DrawingControl(this);
    m_Control->setObjectName(QStringLiteral("control%1").arg(kControlId));
    auto* hint = new QLabel(QStringLiteral("Kies symbool d.m.v. dubbelklik op het symbool"), this);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* back = buttons->addButton(QStringLiteral("Terug"), QDialogButtonBox::RejectRole);
    back->setObjectName(QStringLiteral("button2"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_Control, &DrawingControl::objectDoubleHit, this, &SchemaBib::OnSymbolDoubleHit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Control, 1);
    layout->addWidget(hint);
    layout->addWidget(buttons);
}

SchemaBib::~SchemaBib() = default;

void SchemaBib::OnInitDialog()
{
    m_Control->load(SchemaPages::Resolve(m_Base, QLatin1String(kLibraryPage)));
    m_Control->setMode(DrawingMode::Run);
}

// The constructor builds only the controls. Calling exec directly would therefore show an empty
// drawing, as the page is loaded here.
int SchemaBib::DoModal()
{
    OnInitDialog();
    return exec();
}

// A copy that returns false leaves the dialog open for another try.
void SchemaBib::OnSymbolDoubleHit(int, int)
{
    // The control reports a double hit with the object hit as its last hit.
    if (m_Control->copy(DrawingControl::CopySource::LastHit))
        accept();
}
