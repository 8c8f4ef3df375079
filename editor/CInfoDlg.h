#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class TextEditBox;

namespace vexdraw {

// The hot spot of one object (dialog 147 "Hot spot parameters"): its flags, whether it is
// visible, its tag text and its address. Enter presses OK; Ctrl+Enter starts a new line.
class CInfoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CInfoDlg(QWidget* parent = nullptr);
    int DoModal();

    bool m_bHotSpot = false;
    bool m_bWebUrl = false;
    bool m_bVisible = false;
    bool m_bClick = false;
    bool m_bDoubleClick = false;
    bool m_bCursor = false;
    QString m_strObjectTag;
    QString m_strUrl;

private:
    QCheckBox* box(unsigned id, const QString& text);

    QCheckBox* m_hotSpot;
    QCheckBox* m_webUrl;
    QCheckBox* m_visible;
    QCheckBox* m_click;
    QCheckBox* m_doubleClick;
    QCheckBox* m_cursor;
    TextEditBox* m_tag;
    QLineEdit* m_url;
};

} // namespace vexdraw
