/*
 * Paints the key straight from an SVG resource, chosen anew at each paint by the caption and
 * whether the button is down.
 */
#include "panels/DispQM7BKey.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {
QString pictureOf(const QString& caption, bool down)
{
    return QStringLiteral(":/panels/%1%2.svg").arg(caption, down ? QStringLiteral("D") : QStringLiteral("U"));
}
} // namespace

DispQM7BKey::DispQM7BKey(int controlId, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), m_controlId(controlId), m_caption(caption)
{
    setObjectName(caption);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

bool DispQM7BKey::hasPictures() const
{
    return QFile::exists(pictureOf(m_caption, false)) && QFile::exists(pictureOf(m_caption, true));
}

void DispQM7BKey::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QSvgRenderer picture(pictureOf(m_caption, isDown()));
    // Without a valid picture nothing is drawn, yet the key still takes clicks.
    if (picture.isValid())
        picture.render(&p, QRectF(rect()));
}
