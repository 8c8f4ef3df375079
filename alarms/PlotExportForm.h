#pragma once

#include <QWidget>

class CGridCtrl;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

// The form of the trend export (349): the period and the installation above, the available
// and the chosen functions with the buttons between them, the count, the status line and the
// buttons of the runs below. Every control's object name is its control id.
class PlotExportForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBeginDate = 1448;
    static constexpr int kBeginTime = 1446;
    static constexpr int kInstallation = 1451;
    static constexpr int kEndDate = 1422;
    static constexpr int kEndTime = 1447;
    static constexpr int kAvailable = 1449;
    static constexpr int kChosen = 1450;
    static constexpr int kAdd = 1262;
    static constexpr int kRemove = 1263;
    static constexpr int kCountLabel = 1256;
    static constexpr int kCount = 1257;
    static constexpr int kStatus = 1452;
    static constexpr int kExportDelete = 1270;
    static constexpr int kDelete = 1269;
    static constexpr int kExport = 1266;
    static constexpr int kGraph = 1268;
    static constexpr int kCancel = 1267;

    explicit PlotExportForm(QWidget* parent = nullptr);

    // Creates the two grids over their rectangles (2 columns, a header row, single whole rows;
    // only the available one editable).
    void CreateGrids();

    QDateEdit* beginDate() const { return m_beginDate; }
    QTimeEdit* beginTime() const { return m_beginTime; }
    QDateEdit* endDate() const { return m_endDate; }
    QTimeEdit* endTime() const { return m_endTime; }
    QComboBox* installationBox() const { return m_installation; }
    CGridCtrl* availableGrid() const { return m_available; }
    CGridCtrl* chosenGrid() const { return m_chosen; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* exportDeleteButton() const { return m_exportDelete; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* graphButton() const { return m_graph; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* countText() const { return m_count; }
    QLabel* statusText() const { return m_status; }

private:
    CGridCtrl* createGrid(int id, const QRect& rect, bool editable);

    QDateEdit* m_beginDate = nullptr;
    QTimeEdit* m_beginTime = nullptr;
    QDateEdit* m_endDate = nullptr;
    QTimeEdit* m_endTime = nullptr;
    QComboBox* m_installation = nullptr;
    CGridCtrl* m_available = nullptr;
    CGridCtrl* m_chosen = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_exportDelete = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_graph = nullptr;
    int m_widened = 0; // pixels the middle column needs beyond its place
    QPushButton* m_cancel = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_status = nullptr;
};
