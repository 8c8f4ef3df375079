#pragma once

#include "platform/CMDIChildWnd.h"

class QSplitter;

// The frame of a "Monitoren subgroepen" window: the subgroup tree (the template's view) beside
// the polled grid, one document for both. It fills the main window's client area when shown.
class MonSubgrpfrm : public platform::CMDIChildWnd
{
    Q_OBJECT

public:
    static constexpr int kTreeWidth = 228;
    static constexpr int kGridWidth = 550;
    static constexpr int kPaneHeight = 500;
    static constexpr int kFirstWidth = 796;
    static constexpr int kFirstHeight = 508;

    MonSubgrpfrm();
    ~MonSubgrpfrm() override;

    bool OnCreateClient(platform::CMultiDocTemplate* docTemplate,
                        platform::CDocument* document) override;

    QSplitter* splitter() const { return m_Splitter; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSplitter* m_Splitter = nullptr;
    int* m_pClientWidth = nullptr;
    int* m_pClientHeight = nullptr;
};
