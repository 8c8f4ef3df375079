/*
 * Styles a label through Qt's palette, font and cursor, and turns a left click into an opened
 * address or a signal. The setters return the label, so calls can be chained; the link flags they
 * store are read when the mouse button is released.
 */
#include "common/CLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

CLabel::CLabel(QWidget* parent) : QLabel(parent) {}

CLabel& CLabel::SetText(const QString& text)
{
    setText(text);
    return *this;
}

CLabel& CLabel::SetTextColor(COLORREF colour)
{
    setPaletteColour(*this, QPalette::WindowText, colour);
    return *this;
}

COLORREF CLabel::GetTextColor() const
{
    return toColorRef(palette().color(QPalette::WindowText));
}

CLabel& CLabel::SetBkColor(COLORREF colour)
{
    m_bkColour = colour;
    // Without a colour of its own the label shows what lies behind it.
    if (colour != CLR_DEFAULT)
        setPaletteColour(*this, QPalette::Window, colour);
    // After CLR_DEFAULT the palette still holds the earlier colour; switching the fill off is what
    // keeps it from being painted.
    setAutoFillBackground(colour != CLR_DEFAULT);
    return *this;
}

CLabel& CLabel::SetFontBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
    return *this;
}

CLabel& CLabel::SetFontUnderline(bool underline)
{
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
    return *this;
}

CLabel& CLabel::SetLink(bool link, bool notifyParent)
{
    m_link = link;
    m_notifyParent = notifyParent;
    applyCursor();
    return *this;
}

CLabel& CLabel::SetLinkCursor(const QCursor& cursor)
{
    m_linkCursor = cursor;
    applyCursor();
    return *this;
}

// Both link setters end here, so they can be called in either order.
void CLabel::applyCursor()
{
    if (m_link)
        setCursor(m_linkCursor);
    else
        unsetCursor();
}

void CLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release outside the label cancels the click.
    if (!m_link || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_notifyParent) {
        emit linkClicked(m_controlId);
        return;
    }
    // An e-mail address opens the mail client, anything else as a web address.
    const QString target = text().trimmed();
    // A text that already begins with mailto: has a colon and so gets no second prefix.
    if (target.contains(QLatin1Char('@')) && !target.contains(QLatin1Char(':')))
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + target));
    else
        QDesktopServices::openUrl(QUrl::fromUserInput(target));
}
