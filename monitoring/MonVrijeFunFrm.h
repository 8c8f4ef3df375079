#pragma once

#include "platform/CMDIChildWnd.h"

class QSplitter;

// The frame of an "Overzichten" window: the overview tree (the template's view) beside the
// overview grid, one document for both. It fills the main window's client area when shown.
class MonVrijeFunFrm : public platform::CMDIChildWnd
{
    Q_OBJECT

public:
    static constexpr int kTreeWidth = 228;
    static constexpr int kGridWidth = 550;
    static constexpr int kPaneHeight = 500;

    MonVrijeFunFrm();
    ~MonVrijeFunFrm() override;

    bool OnCreateClient(platform::CMultiDocTemplate* docTemplate,
                        platform::CDocument* document) override;

    QSplitter* splitter() const { return m_Splitter; }
    // Set as the window goes: it is then not placed again.
    void SetClosing() { m_Closing = 1; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSplitter* m_Splitter = nullptr;
    int* m_pClientWidth = nullptr;
    int* m_pClientHeight = nullptr;
    int m_Closing = 0;
};
