#include "editor/CPlanyxView.h"

#include "drawing/DrawingControl.h"
#include "editor/CMainFrame.h"
#include "editor/CPlanyxApp.h"
#include "editor/CPlanyxDoc.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>

namespace vexdraw {

CPlanyxView::CPlanyxView()
{
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

CPlanyxDoc* CPlanyxView::document() const
{
    return qobject_cast<CPlanyxDoc*>(GetDocument());
}

DrawingControl* CPlanyxView::control() const
{
    CPlanyxDoc* doc = document();
    return doc ? doc->control() : nullptr;
}

void CPlanyxView::OnInitialUpdate()
{
    // The framework titled the window after the document was made; the drawing's title holds.
    if (CPlanyxDoc* doc = document())
        doc->restoreTitle();
    placeControl();
}

void CPlanyxView::placeControl()
{
    if (DrawingControl* drawing = control()) {
        drawing->setGeometry(rect());
        drawing->show();
        drawing->update();
    }
}

void CPlanyxView::attachControl(DrawingControl* drawing)
{
    connect(drawing, &DrawingControl::changeNotified, this, &CPlanyxView::OnControlChange);
    connect(drawing, &DrawingControl::progress, this,
            [this](int value, int phase) { OnControlProgress(value, short(phase)); });
}

void CPlanyxView::resizeEvent(QResizeEvent* event)
{
    platform::CView::resizeEvent(event);
    placeControl();
    if (CPlanyxApp* app = App(); app && app->m_pMainFrame)
        app->m_pMainFrame->UpdateZoomBar(nullptr);
}

void CPlanyxView::OnControlChange(int code)
{
    CPlanyxDoc* doc = document();
    if (doc && code >= 1 && code <= 9)
        doc->SetModifiedFlag(true);
}

void CPlanyxView::OnControlProgress(int value, short phase)
{
    if (CPlanyxApp* app = App(); app && app->m_pMainFrame && control())
        app->m_pMainFrame->ShowProgress(value, &phase);
}

void CPlanyxView::OnFilePrint()
{
    CPlanyxApp* app = App();
    if (!app || !control())
        return;
    QPrintDialog dialog(app->printer(), this);
    if (dialog.exec() == QDialog::Accepted)
        OnPrint(*app->printer());
}

void CPlanyxView::OnFilePrintPreview()
{
    CPlanyxApp* app = App();
    if (!app || !control())
        return;
    QPrintPreviewDialog dialog(app->printer(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { OnPrint(*printer); });
    dialog.exec();
}

bool CPlanyxView::OnPrint(QPrinter& printer)
{
    DrawingControl* drawing = control();
    CPlanyxApp* app = App();
    if (!drawing || !app || !app->m_pMainFrame)
        return false;
    // The drawing keeps its size on paper as on the screen.
    return drawing->printAtScreenSize(printer);
}

} // namespace vexdraw
