#pragma once

#include <QDialog>
#include <QList>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace vexdraw {

// The options of the arrange command (dialog 146 "Arrange rechthoek opties"): the target
// rectangle, the distances, which objects, the mode and, for the mode "Parameter", the
// parameter. The radio groups hand back -1 when no button is checked.
class CArrangeRectDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CArrangeRectDlg(QWidget* parent = nullptr);
    int DoModal();
    void OnArrangeMode();

    QRadioButton* m_optParameter;
    QLineEdit* m_editParameter;
    int m_nMinDistX = 0;
    int m_nMinDistY = 0;
    int m_nParameter = 0;
    int m_nBottom = 0;
    int m_nLeft = 0;
    int m_nRight = 0;
    int m_nTop = 0;
    int m_nObjectScope = -1;
    int m_nArrangeMode = -1;

protected:
    void accept() override;

private:
    QButtonGroup* radios(QWidget* group, const QList<std::pair<unsigned, QString>>& buttons);

    QLineEdit* m_minX;
    QLineEdit* m_minY;
    QLineEdit* m_bottom;
    QLineEdit* m_left;
    QLineEdit* m_right;
    QLineEdit* m_top;
    QButtonGroup* m_scope;
    QButtonGroup* m_mode;
};

} // namespace vexdraw
