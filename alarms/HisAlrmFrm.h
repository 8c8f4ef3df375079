#pragma once

#include "platform/CMDIChildWnd.h"

class QSplitter;

// The historical alarm window: the installation tree (the template's view) beside the alarm
// list, one document for both. It fills the main window's client area when shown.
class HisAlrmFrm : public platform::CMDIChildWnd
{
    Q_OBJECT

public:
    static constexpr int kTreeWidth = 228;
    static constexpr int kListWidth = 550;
    static constexpr int kPaneHeight = 500;

    HisAlrmFrm();
    ~HisAlrmFrm() override;

    bool OnCreateClient(platform::CMultiDocTemplate* docTemplate, platform::CDocument* document) override;

    QSplitter* splitter() const { return m_Splitter; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QSplitter* m_Splitter = nullptr;
    int* m_pClientWidth = nullptr;
    int* m_pClientHeight = nullptr;
    bool m_Closing = false;
};
