#pragma once

#include "drawing/DrawingControl.h"
#include "platform/CDocument.h"

#include <QPointer>
#include <QSizeF>
#include <array>

namespace vexdraw {

// How one end of a drawn link is bound: terminator flags (0 bound automatically, else bit 1
// with the bits 2 and 4 of the link dialog) and the offsets.
struct LinkBinding
{
    qint16 terminator = 0;
    qint32 offsetX = 0;
    qint32 offsetY = 0;
};

// Screen resolution for converting a new drawing's size to pixels.
struct ScreenFactors
{
    double pixelsPerInchX = 1.0;
    double pixelsPerInchY = 1.0;
    double pixelsPerMmX = 1.0;
    double pixelsPerMmY = 1.0;
};

// A drawing: one drawing control, made in the document's first view, and the document's
// defaults for the links and connectors drawn in it. Opening, saving and loading into the
// drawing go through the control; every failure is told and loses nothing.
class CPlanyxDoc : public platform::CDocument
{
    Q_OBJECT
public:
    static constexpr unsigned ID_FILE_CLOSE = 57602;
    static constexpr unsigned ID_FILE_SAVE = 57603;
    static constexpr unsigned ID_FILE_SAVE_AS = 57604;
    static constexpr unsigned ID_INSERT_PICTURE = 32855;
    static constexpr unsigned ID_INSERT_PICTURE_FILE = 32857;
    static constexpr unsigned ID_INSERT_PICTURE_WEB = 32866;
    static constexpr unsigned ID_FILE_MERGE = 32885;

    CPlanyxDoc();
    ~CPlanyxDoc() override;

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool NewDrawing();
    bool CreateDrawingControl();

    // Save (path given) and Save As (none); replace: the document takes the path.
    bool DoSave(const QString& path, bool replace = true);
    bool OnSaveDocument(const QString& path);
    // Asks to save a modified drawing: false when the operator cancelled or saving failed.
    bool SaveModified();

    void OnInsertPicture();
    void OnFileMerge();
    void OnInsertPictureFromFile();
    void OnInsertPictureFromWeb();
    // Loads what the address gives into the drawing as a picture; false (and a message) on
    // refusal or failure.
    bool InsertPictureFromUrl(const QString& address);

    static QSizeF ConvertToPixels(int unit, int width, int height, const ScreenFactors& factors);
    ScreenFactors screenFactors() const;

    DrawingControl* control() const { return m_MetaDraw; }
    // The document's title also captions its window.
    void setDocumentTitle(const QString& title);
    // The title the framework's new-document step overwrote comes back.
    void restoreTitle();
    void setPath(const QString& path, bool mappedFromGif = false);

    QPointer<DrawingControl> m_MetaDraw;
    qint16 m_nLinkStyle = 0;
    std::array<qint16, 2> m_nConnectorStyle{};
    LinkBinding m_LinkStart;
    LinkBinding m_LinkEnd;
    qint32 m_nBackgroundPos = -1;
    QString m_strBackgroundFile;

private:
    bool loadIntoDrawing(const QString& path, int mode);
    void showFailure(unsigned id, const QString& path, const QString& reason) const;

    QString m_title;
    // The path came from MapGifName: saving over an existing file of that name asks first.
    bool m_bMappedPath = false;
};

} // namespace vexdraw
