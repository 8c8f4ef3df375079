#pragma once

#include "monitoring/TreeGridFrame.h"

// The frame of an "Overzichten" window: the overview tree (the template's view) beside the
// overview grid, one document for both. It fills the main window's client area when shown.
class MonVrijeFunFrm : public TreeGridFrame
{
    Q_OBJECT

public:
    MonVrijeFunFrm();
    ~MonVrijeFunFrm() override;

    // Set as the window goes: it is then not placed again.
    void SetClosing() { m_Closing = 1; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_Closing = 0;
};
