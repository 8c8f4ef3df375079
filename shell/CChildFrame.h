#pragma once

#include "platform/CMDIChildWnd.h"

#include <functional>

class QSplitter;
namespace platform {
class CView;
}

// The frame of the installation window, the program's first window: the installation tree on
// the left and the installation form on the right, both views of one document. It fills the
// main window when it is shown and ignores every request to close it; it goes when the main
// window goes.
class CChildFrame : public platform::CMDIChildWnd
{
    Q_OBJECT

public:
    using ViewFactory = std::function<platform::CView*()>;

    static constexpr int kTreeWidth = 290;
    static constexpr int kFormWidth = 500;
    static constexpr int kPaneHeight = 500;

    // formFactory makes the right pane; the template's view class is the left one.
    explicit CChildFrame(ViewFactory formFactory);
    ~CChildFrame() override;

    bool OnCreateClient(platform::CMultiDocTemplate* docTemplate,
                        platform::CDocument* document) override;

    QSplitter* splitter() const { return m_Splitter; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ViewFactory m_formFactory;
    QSplitter* m_Splitter = nullptr;
    int* m_pInstallationTreeOpen = nullptr;
    int* m_pClientWidth = nullptr;
    int* m_pClientHeight = nullptr;
};
