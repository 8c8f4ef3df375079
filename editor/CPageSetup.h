#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace vexdraw {

// The page set-up of a new drawing (dialog 132 "Nieuwe tekeningen"): logical coordinates,
// original size and its unit. The caller fills the members, runs DoModal and reads them after
// OK. An original width or height of 0 is refused and the dialog stays open.
class CPageSetup : public QDialog
{
    Q_OBJECT
public:
    enum Unit
    {
        None = 0,
        Twips = 1,
        Points = 2,
        Pixels = 3,
        Inch = 4,
        Millimetre = 5
    };

    explicit CPageSetup(QWidget* parent = nullptr);

    int DoModal();

    int m_nHeight = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 0;
    int m_nOrigHeight = 0;
    int m_nOrigWidth = 0;
    int m_nUnit = -1;

protected:
    void accept() override;

private:
    QLineEdit* edit(int id, bool digitsOnly);

    QLineEdit* m_left;
    QLineEdit* m_top;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLineEdit* m_origWidth;
    QLineEdit* m_origHeight;
    QList<QRadioButton*> m_units;
};

} // namespace vexdraw
