#pragma once

#include "common/ColorRef.h"
#include "common/CommonExport.h"

#include <QCursor>
#include <QLabel>

// A text label with its own colours and font style that can act as a link: a click opens the
// text as an address, or with parent notification only tells the parent.
class COMMON_EXPORT CLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CLabel(QWidget* parent = nullptr);

    void SetDlgCtrlID(int id) { m_controlId = id; }
    int GetDlgCtrlID() const { return m_controlId; }

    CLabel& SetText(const QString& text);
    CLabel& SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    CLabel& SetBkColor(COLORREF colour);
    // The background colour last set; CLR_DEFAULT while none was.
    COLORREF GetBkColor() const { return m_bkColour; }
    CLabel& SetFontBold(bool bold);
    CLabel& SetFontUnderline(bool underline);
    CLabel& SetLink(bool link, bool notifyParent);
    CLabel& SetLinkCursor(const QCursor& cursor);

signals:
    // A click on a link label with parent notification (code 0x8200), with its control id.
    void linkClicked(int controlId);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyCursor();

    int m_controlId = 0;
    COLORREF m_bkColour = CLR_DEFAULT;
    bool m_link = false;
    bool m_notifyParent = false;
    QCursor m_linkCursor{Qt::PointingHandCursor};
};
