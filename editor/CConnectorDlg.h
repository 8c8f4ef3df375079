#pragma once

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vexdraw {

class HPColorButton;

// One connector of the connector dialog.
struct ConnectorSettings
{
    qint16 shape = 0;
    float width = 1.0f;
    float length = 1.0f;
    // 2 "Short", 4 "Vulling", 8 "Geïnverteerd".
    qint16 flags = 0;
    QColor colour = Qt::black;
};

// The connectors at the start, the end and the centre of a line (dialog 138 "Connector "): the
// shared boxes show one; each is stored when another is picked and on OK.
class CConnectorDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kShapes = 11;

    explicit CConnectorDlg(QWidget* parent = nullptr);
    int DoModal();

    std::array<ConnectorSettings, 3> m_Connectors{};
    int m_nCurrent = -1;

    void ShowConnector(int index);
    void StoreConnector();
    void OnSelchangeConnector();
    // The 16 x 16 picture of a shape of the list, drawn as the drawing draws it.
    static QIcon ShapeImage(int shape);

protected:
    void accept() override;

private:
    HPColorButton* m_btnColor;
    QLineEdit* m_editWidth;
    QLineEdit* m_editLength;
    QCheckBox* m_chkShort;
    QCheckBox* m_chkInverted;
    QCheckBox* m_chkFill;
    QComboBox* m_cbShape;
    QComboBox* m_cbConnector;
};

} // namespace vexdraw
