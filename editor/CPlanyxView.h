#pragma once

#include "platform/CView.h"

class DrawingControl;
class QPrinter;

namespace vexdraw {

class CPlanyxDoc;

// The window of one drawing: it keeps the document's drawing control over its whole area,
// passes the control's change and progress reports on, and prints.
class CPlanyxView : public platform::CView
{
    Q_OBJECT
public:
    static constexpr unsigned ID_FILE_PRINT = 57607;
    static constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;

    CPlanyxView();

    CPlanyxDoc* document() const;
    DrawingControl* control() const;
    void OnInitialUpdate() override;
    // Puts the control over the view's whole area.
    void placeControl();
    // Connects the control's reports; the document calls this when it made the control.
    void attachControl(DrawingControl* control);

    void OnFilePrint();
    void OnFilePrintPreview();
    // One page: the drawing at its original size, scaled by the printer's resolution over the
    // screen's.
    bool OnPrint(QPrinter& printer);

    void OnControlChange(int code);
    void OnControlProgress(int value, short phase);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace vexdraw
