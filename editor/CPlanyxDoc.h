#pragma once

#include "drawing/DrawingControl.h"
#include "platform/CDocument.h"

#include <QPointer>
#include <QSizeF>
#include <array>
#include <optional>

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

    // The drawing commands.
    static constexpr unsigned ID_EDIT_UNDO = 57643;
    static constexpr unsigned ID_EDIT_REDO = 57644;
    static constexpr unsigned ID_START_UNDO_GROUP = 32896;
    static constexpr unsigned ID_STOP_UNDO_GROUP = 32897;
    static constexpr unsigned ID_COPY_AS_DRAWING = 32888;
    static constexpr unsigned ID_COPY_AS_BITMAP = 32891;
    static constexpr unsigned ID_COPY_AS_DIB = 32892;
    static constexpr unsigned ID_COPY_TO_FIGURE_BUFFER = 32894;
    static constexpr unsigned ID_PASTE_DRAWING = 32862;
    static constexpr unsigned ID_PASTE_BITMAP = 32864;
    static constexpr unsigned ID_PASTE_DIB = 32865;
    static constexpr unsigned ID_SELECT_ALL = 32851;
    static constexpr unsigned ID_EDIT_MODE_FIRST = 850;
    static constexpr unsigned ID_EDIT_MODE_LAST = 881;
    static constexpr unsigned ID_SHOW_INVISIBLE = 32900;
    static constexpr unsigned ID_DRAW_MODE_FIRST = 800;
    static constexpr unsigned ID_DRAW_MODE_LAST = 815;
    static constexpr unsigned ID_LINE_STYLE_FIRST = 820;
    static constexpr unsigned ID_LINE_STYLE_LAST = 826;
    static constexpr unsigned ID_FILL_STYLE_FIRST = 830;
    static constexpr unsigned ID_FILL_STYLE_LAST = 837;
    static constexpr unsigned ID_GROUP = 32795;
    static constexpr unsigned ID_UNGROUP = 32796;
    static constexpr unsigned ID_CREATE_LINK = 32843;
    static constexpr unsigned ID_CREATE_LINE_LABEL = 32859;
    static constexpr unsigned ID_TO_FRONT = 32797;
    static constexpr unsigned ID_TO_BACK = 32798;
    static constexpr unsigned ID_ONE_UP = 32799;
    static constexpr unsigned ID_ONE_DOWN = 32800;
    static constexpr unsigned ID_FLIP_HORIZONTAL = 32801;
    static constexpr unsigned ID_FLIP_VERTICAL = 32802;
    static constexpr unsigned ID_ROTATE_LEFT = 32803;
    static constexpr unsigned ID_ROTATE_RIGHT = 32804;
    static constexpr unsigned ID_ROTATE_DRAWING = 32876;
    static constexpr unsigned ID_DRAWING_OPTIONS = 32854;
    static constexpr unsigned ID_EXPORT_OPTIONS = 32858;
    static constexpr unsigned ID_VIEW_SCALE = 32848;
    static constexpr unsigned ID_ARRANGE_OBJECTS = 32847;
    static constexpr unsigned ID_HOTSPOT_INFO = 32849;
    static constexpr unsigned ID_OBJECT_TAGS = 32886;
    static constexpr unsigned ID_OBJECT_PROPERTIES = 32794;
    static constexpr unsigned ID_FORMAT_FONT = 32805;
    static constexpr unsigned ID_FORMAT_LINK = 32839;
    static constexpr unsigned ID_CONNECTOR_FORMAT = 32841;
    static constexpr unsigned ID_SETTINGS = 32844;
    static constexpr unsigned ID_FILL_PATTERN = 838;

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

    // The drawing commands without a dialog (CPlanyxDocCommands.cpp).
    void OnEditMode(unsigned id);
    // The id whose mode is the control's: it gets the radio mark.
    unsigned EditModeMark() const;
    void OnSelectAll();
    void OnCreateLink();
    void ApplyLinkBinding();
    void OnCreateLineLabel();
    // The commands with a dialog (CPlanyxDocDialogs.cpp).
    void OnDrawingOptions();
    void OnExportOptions();
    void OnViewScale();
    void OnArrangeObjects();
    void OnHotSpotInfo();
    void OnObjectTags();
    void OnFormatLink();
    void OnConnectorFormat();
    void OnSettings();
    void OnObjectProperties();
    void OnFormatFont();
    // Fill style 838: a pattern picture for the selection or the new objects.
    void OnFillPattern();
    // Loads into the drawing, with a message when the file cannot be read.
    bool LoadBackgroundPicture(const QString& path);
    bool LoadFillPattern(const QString& path);
    // Update rules on the selection.
    bool NeedSelection() const;
    bool NeedOneObject() const;
    bool CanGroup() const;
    bool CanUngroup() const;
    bool CanFormatFont() const;
    bool CanFormatConnector() const;
    bool CanFormatLink() const;
    bool CanCreateLineLabel() const;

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
    void addDrawingCommands();
    void addDialogCommands();
    QWidget* dialogParent() const;
    // Kind of the first selected object, made current, when exactly one is selected.
    std::optional<ObjectKind> singleSelectedKind() const;
    void restoreConnectorShapes();
    bool loadIntoDrawing(const QString& path, int mode);
    void showFailure(unsigned id, const QString& path, const QString& reason) const;

    QString m_title;
    // The path came from MapGifName: saving over an existing file of that name asks first.
    bool m_bMappedPath = false;
};

} // namespace vexdraw
