#pragma once

#include <QRect>
#include <QSize>

class QFont;
class QWidget;

namespace platform {

// The geometry of a dialog template in pixels of the font the form is shown in: a horizontal
// dialog unit is a quarter of the font's average character width, a vertical one an eighth of
// its height, so a form grows with its font as its texts do. Pixel places that belong to the
// same form (a Part's "in pixels") scale by the same measure, against the base unit of 6 by 13
// pixels of the font the templates were drawn for.
class DialogUnits
{
public:
    explicit DialogUnits(const QFont& font);

    QRect rect(int x, int y, int width, int height) const;
    QSize size(int width, int height) const;
    // A place given in pixels of the templates' font.
    QRect pixels(const QRect& rect) const;

    // Widens each label, button and check box placed on `form` (without a layout) whose text
    // does not fit: a right-aligned one to the left, a centred one to both sides, others to the
    // right, kept inside the form; it grows taller too where its text needs that.
    static void fitTexts(QWidget* form);

private:
    int m_baseX;
    int m_baseY;
};

} // namespace platform
