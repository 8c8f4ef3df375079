#pragma once

#include "editor/CPlanyxDoc.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vexdraw {

// The link style and how each end of a link is bound (dialog 137 "Link"). Flags of an end: 0
// bound automatically, else 1 plus 2 "Revolving" and 4 "Relatief ten opzichte van centrum".
class CLinkDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CLinkDlg(QWidget* parent = nullptr);
    int DoModal();

    std::array<LinkBinding, 2> m_Ends{};
    int m_nLinkStyle = -1;
    int m_nCurrentEnd = -1;

    void OnAutomatic();
    void ShowEnd(int end);
    void StoreEnd();
    void OnSelchangeEnd();

protected:
    void accept() override;

private:
    QLineEdit* m_editY;
    QLineEdit* m_editX;
    QCheckBox* m_chkAutomatic;
    QCheckBox* m_chkRevolving;
    QCheckBox* m_chkRelative;
    QComboBox* m_cbEnd;
    QComboBox* m_cbStyle;
};

} // namespace vexdraw
