// The menus of the drawing commands in the menu of an active drawing.
#include "editor/CMainFrame.h"
#include "editor/CPlanyxDoc.h"
#include "editor/CPlanyxView.h"
#include "editor/ModeBarPictures.h"

#include <QMenu>

namespace vexdraw {

// Fills the menus in the order of the statements, as separators and submenus are appended where
// they are created. Commands enter through item with an id from the document (D) or view (V)
// class, a text and, for some, a key. The runs of styles and modes are made in loops that count up
// from a first id, so there the order of the names decides which command an entry sends.
void CMainFrame::addDrawingMenus()
{
    using D = CPlanyxDoc;
    using V = CPlanyxView;
    // Turns a combination such as Qt::CTRL | Qt::Key_Z into the QKeySequence that item is given.
    // The text after the tab in a title is no more than text, so a changed shortcut has to be
    // changed in both places.
    const auto key = [](QKeyCombination k) { return QKeySequence(k); };
    // The modifiers for the second layer of shortcuts. They keep letters apart that plain Ctrl has
    // already taken: Ctrl+V pastes, while cs with V flips vertically.
    const auto cs = Qt::CTRL | Qt::SHIFT;

    // The ampersand makes the next letter the mnemonic, so "&Wijzig" opens with Alt+W, "Ob&ject"
    // with Alt+J and "Te&kening" with Alt+K. A new title needs a letter that these do not use.
    QMenu* edit = drawingMenu(QStringLiteral("&Wijzig"));
    item(edit, D::ID_EDIT_UNDO, QStringLiteral("&Herstel\tCtrl+Z"), key(Qt::CTRL | Qt::Key_Z));
    item(edit, D::ID_EDIT_REDO, QStringLiteral("&Herstel ongedaan maken\tCtrl+Y"), key(Qt::CTRL | Qt::Key_Y));
    item(edit, D::ID_START_UNDO_GROUP, QStringLiteral("Start herstel groepering"));
    item(edit, D::ID_STOP_UNDO_GROUP, QStringLiteral("Stop herstel groepering"));
    edit->addSeparator();
    // Cut, copy and paste take their ids from the view class, unlike the other commands in these
    // menus, which use the document's.
    item(edit, V::ID_EDIT_CUT, QStringLiteral("K&nippen\tCtrl+X"), key(Qt::CTRL | Qt::Key_X));
    item(edit, V::ID_EDIT_COPY, QStringLiteral("&Copieer\tCtrl+C"), key(Qt::CTRL | Qt::Key_C));
    item(edit, V::ID_EDIT_PASTE, QStringLiteral("&Plakken\tCtrl+V"), key(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    QMenu* copyAs = edit->addMenu(QStringLiteral("Copieer als ..."));
    // Each submenu made here with addMenu is passed to watchMenu before it gets its items. A new
    // submenu needs the same call, because addMenu is plain Qt and knows nothing of the frame.
    watchMenu(copyAs);
    item(copyAs, D::ID_COPY_AS_DRAWING, QStringLiteral("Tekening"));
    item(copyAs, D::ID_COPY_AS_BITMAP, QStringLiteral("Bitmap"));
    item(copyAs, D::ID_COPY_AS_DIB, QStringLiteral("DIB"));
    item(edit, D::ID_COPY_TO_FIGURE_BUFFER, QStringLiteral("Copieer naar figuur buffer"));
    QMenu* pasteAs = edit->addMenu(QStringLiteral("Plak speciaal"));
    watchMenu(pasteAs);
    item(pasteAs, D::ID_PASTE_DRAWING, QStringLiteral("Tekening"));
    item(pasteAs, D::ID_PASTE_BITMAP, QStringLiteral("Bitmap"));
    item(pasteAs, D::ID_PASTE_DIB, QStringLiteral("DIB"));
    edit->addSeparator();
    item(edit, D::ID_SELECT_ALL, QStringLiteral("Selecteer alles\tCtrl+A"), key(Qt::CTRL | Qt::Key_A));

    QMenu* mode = drawingMenu(QStringLiteral("Mode"));
    // The position in this list is the offset from ID_EDIT_MODE_FIRST: "Toon" is 0, "Selecteer" 11
    // and "Zoom" 17. Moving or inserting a name ties the names behind it to other commands.
    const QStringList modes{"Toon",   "Lijn",    "Rechthoek", "Geronde rechthoek", "Ellipse", "Gebogen lijn",
                            "Sector", "Chord",   "Polylijn",  "Polygon",           "Tekst",   "Selecteer",
                            "Image",  "Roteren", "Bezier",    "Dimension lijn",    "Link",    "Zoom"};
    // One id serves for both the command and its picture, so "Ellipse" at position 4 uses
    // ID_EDIT_MODE_FIRST + 4 twice. The icon is set on what item returns.
    for (int k = 0; k < modes.size(); ++k)
        item(mode, D::ID_EDIT_MODE_FIRST + unsigned(k), modes.at(k))
            ->setIcon(ModeBarPictures::icon(D::ID_EDIT_MODE_FIRST + unsigned(k)));

    QMenu* insert = drawingMenu(QStringLiteral("&Invoegen"));
    QMenu* figures = insert->addMenu(QStringLiteral("Polyfigures"));
    watchMenu(figures);
    // The figures continue the id range of the modes, directly after its 18 entries: "Driehoek" is
    // offset 18 and "Achthoek" 23. A nineteenth mode in the list above would get the id of
    // "Driehoek", so the 18 must grow along with that list.
    const QStringList names{"Driehoek", "Diamond", "Vijfhoek", "Ster", "Zeshoek", "Achthoek"};
    for (int k = 0; k < names.size(); ++k)
        item(figures, D::ID_EDIT_MODE_FIRST + 18 + unsigned(k), names.at(k));

    QMenu* object = drawingMenu(QStringLiteral("Ob&ject"));
    item(object, D::ID_OBJECT_PROPERTIES, QStringLiteral("Object ...\tCtrl+K"), key(Qt::CTRL | Qt::Key_K));
    item(object, D::ID_OBJECT_TAGS, QStringLiteral("Object tags ..."));
    item(object, D::ID_HOTSPOT_INFO, QStringLiteral("HotSpot info ...\tCtrl+I"), key(Qt::CTRL | Qt::Key_I));
    object->addSeparator();
    item(object, D::ID_GROUP, QStringLiteral("&Groeperen\tCtrl+G"), key(Qt::CTRL | Qt::Key_G));
    item(object, D::ID_UNGROUP, QStringLiteral("&Degroeperen\tCtrl+U"), key(Qt::CTRL | Qt::Key_U));
    item(object, D::ID_CREATE_LINK, QStringLiteral("Creëer &link"));
    item(object, D::ID_CREATE_LINE_LABEL, QStringLiteral("Creëer lijn label"));
    item(object, D::ID_FORMAT_FONT, QStringLiteral("Lettertype ..."));
    item(object, D::ID_FORMAT_LINK, QStringLiteral("Link ..."));
    item(object, D::ID_CONNECTOR_FORMAT, QStringLiteral("Connector ..."));
    object->addSeparator();
    item(object, D::ID_TO_FRONT, QStringLiteral("Breng naar voren\tCtrl+Shift+F"), key(cs | Qt::Key_F));
    item(object, D::ID_TO_BACK, QStringLiteral("Zet naar achteren\tCtrl+Shift+B"), key(cs | Qt::Key_B));
    item(object, D::ID_ONE_UP, QStringLiteral("Eén omhoog"));
    item(object, D::ID_ONE_DOWN, QStringLiteral("Eén omlaag"));
    object->addSeparator();
    item(object, D::ID_FLIP_HORIZONTAL, QStringLiteral("Flip horizontaal\tCtrl+Shift+H"), key(cs | Qt::Key_H));
    item(object, D::ID_FLIP_VERTICAL, QStringLiteral("Flip verticaal\tCtrl+Shift+V"), key(cs | Qt::Key_V));
    item(object, D::ID_ROTATE_LEFT, QStringLiteral("Roteer links\tCtrl+L"), key(Qt::CTRL | Qt::Key_L));
    item(object, D::ID_ROTATE_RIGHT, QStringLiteral("Roteer rechts\tCtrl+R"), key(Qt::CTRL | Qt::Key_R));
    object->addSeparator();
    item(object, D::ID_ARRANGE_OBJECTS, QStringLiteral("Arrange objects ..."));
    object->addSeparator();
    // Each row describes a submenu: its title, the id of its first entry and the names in id
    // order. "Copy Pen" is at position 12 and so sends ID_DRAW_MODE_FIRST + 12.
    const struct
    {
        const char* title;
        unsigned first;
        QStringList names;
    } styles[]{{"Draw mode",
                D::ID_DRAW_MODE_FIRST,
                {"Blackness", "Not Merge Pen", "Mask Not Pen", "Not Copy Pen", "Mask Pen Not", "Invert",
                 "Xor Pen", "Not Mask Pen", "Mask Pen", "Not Xor Pen", "Not Pen", "Merge Not Pen", "Copy Pen",
                 "Merge Pen Not", "Merge Pen", "Whiteness"}},
               {"Lijn stijl",
                D::ID_LINE_STYLE_FIRST,
                {"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot", "Null", "Inside frame"}},
               {"Vulling stijl",
                D::ID_FILL_STYLE_FIRST,
                {"Solid", "Transparent", "Horizontal", "Vertical", "FDiagonal", "BDiagonal", "Cross", "DiagCross"}}};
    for (const auto& style : styles) {
        // The title is a plain char string read as Latin-1, so it has to stay ASCII to look right
        // whatever the encoding of the source.
        QMenu* sub = object->addMenu(QString::fromLatin1(style.title));
        watchMenu(sub);
        for (int k = 0; k < style.names.size(); ++k)
            item(sub, style.first + unsigned(k), style.names.at(k));
        // "Pattern ..." has an id named on its own, so it is added after the loop instead of
        // standing in the list of names. The first id tells which row is the fill style.
        if (style.first == D::ID_FILL_STYLE_FIRST)
            item(sub, D::ID_FILL_PATTERN, QStringLiteral("Pattern ..."));
    }

    QMenu* drawing = drawingMenu(QStringLiteral("Te&kening"));
    item(drawing, D::ID_VIEW_SCALE, QStringLiteral("Schaal ..."));
    item(drawing, D::ID_ROTATE_DRAWING, QStringLiteral("Roteer tekening"));
    item(drawing, D::ID_SHOW_INVISIBLE, QStringLiteral("Onzichtbare objecten zichtbaar"));
    drawing->addSeparator();
    item(drawing, D::ID_DRAWING_OPTIONS, QStringLiteral("Tekening opties ..."));
    item(drawing, D::ID_EXPORT_OPTIONS, QStringLiteral("Exporteer opties ..."));
    item(drawing, D::ID_SETTINGS, QStringLiteral("Instellingen ..."));
}

} // namespace vexdraw
