#pragma once

#include "platform/CMDIChildWnd.h"

#include <functional>

class QSplitter;
namespace platform {
class CView;
}

// An MDI frame of two panes side by side over one document: the template's view (a tree, 228 x
// 500) and a grid pane (550 x 500) that is the active one. Shown, it fills the main window's
// client area.
class TreeGridFrame : public platform::CMDIChildWnd
{
    Q_OBJECT

public:
    static constexpr int kTreeWidth = 228;
    static constexpr int kGridWidth = 550;
    static constexpr int kPaneHeight = 500;

    explicit TreeGridFrame(std::function<platform::CView*()> makeGrid);
    ~TreeGridFrame() override;

    bool OnCreateClient(platform::CMultiDocTemplate* docTemplate,
                        platform::CDocument* document) override;

    QSplitter* splitter() const { return m_Splitter; }

protected:
    // (0, 0) in the client area, its width - 4 by its height - 54, on top.
    void FillClientArea();

private:
    std::function<platform::CView*()> m_MakeGrid;
    QSplitter* m_Splitter = nullptr;
    int* m_pClientWidth = nullptr;
    int* m_pClientHeight = nullptr;
};
