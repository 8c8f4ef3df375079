#pragma once

#include "platform/CCmdTarget.h"

#include <QPointer>
#include <memory>

namespace datastore {
class DataSource;
}

namespace converter {

class CConvertDoc;
class CConvertView;
class CMainFrame;

// The converter program: one window with the form on a new, empty document, and the about
// box. It keeps no settings of its own.
class CConvertApp : public platform::CCmdTarget
{
public:
    // The program's data source unless given another.
    explicit CConvertApp(std::shared_ptr<datastore::DataSource> target = {});
    ~CConvertApp() override;
    CConvertApp(const CConvertApp&) = delete;
    CConvertApp& operator=(const CConvertApp&) = delete;

    // Builds and shows the window. False when it could not be built.
    bool InitInstance();
    void OnAppAbout();

    CMainFrame* mainFrame() const { return m_frame.get(); }
    CConvertView* view() const;
    CConvertDoc* document() const;

private:
    std::shared_ptr<datastore::DataSource> m_target;
    std::unique_ptr<CMainFrame> m_frame;
    QPointer<CConvertDoc> m_document;
    QPointer<CConvertView> m_view;
};

} // namespace converter
