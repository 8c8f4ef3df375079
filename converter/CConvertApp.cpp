/*
 * Builds the converter's window, document and view and ties the menu commands to them. The
 * constructor only registers the commands; InitInstance makes the objects, and the destructor
 * takes them down, frame first.
 */
#include "converter/CConvertApp.h"

#include "converter/CAboutDlg.h"
#include "converter/CConvertDoc.h"
#include "converter/CConvertView.h"
#include "converter/CMainFrame.h"

namespace converter {

CConvertApp::CConvertApp(std::shared_ptr<datastore::DataSource> target)
    : m_target(std::move(target))
{
    OnCommand(CMainFrame::ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(CMainFrame::ID_APP_EXIT, [this] {
        // The command can arrive before InitInstance has made a frame.
        if (m_frame)
            m_frame->close();
    });
}

CConvertApp::~CConvertApp()
{
    // The view goes with the frame; the document would then wait for an event loop to go.
    m_frame.reset();
    delete m_document.data();
}

CConvertView* CConvertApp::view() const
{
    return m_view.data();
}

CConvertDoc* CConvertApp::document() const
{
    return m_document.data();
}

bool CConvertApp::InitInstance()
{
    m_frame = std::make_unique<CMainFrame>(*this);
    m_document = new CConvertDoc(m_target);
    if (!m_document->OnNewDocument())
        return false;
    m_view = new CConvertView;
    m_document->AddView(m_view);
    m_frame->setCentralWidget(m_view);
    // The view must already have its document and sit in the frame, since this call uses both for
    // the title and size.
    m_view->OnInitialUpdate();
    m_frame->show();
    return true;
}

void CConvertApp::OnAppAbout()
{
    CAboutDlg box(m_frame.get());
    box.exec();
}

} // namespace converter
