#pragma once

#include <QWidget>

class CGridCtrl;
class QLabel;
class QPushButton;
namespace platform {
class CProgressCtrl;
}

// The form of the trend-logger fetch (348): the loggers still to choose and the chosen ones,
// the buttons between and below them, the line that says what the fetch does and its progress
// bar. Every control's object name is its control id.
class PlotsOphlForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLoggers = 1298;
    static constexpr int kChosen = 1299;
    static constexpr int kAdd = 1262;
    static constexpr int kRemove = 1263;
    static constexpr int kStartStop = 1266;
    static constexpr int kCancel = 1267;
    static constexpr int kCurrent = 1255;
    static constexpr int kProgress = 1269;
    static constexpr int kGridWidth = 218;
    static constexpr int kGridHeight = 210;

    explicit PlotsOphlForm(QWidget* parent = nullptr);

    // Creates the two grids in the form (2 columns, a header row, single whole rows).
    void CreateGrids();

    CGridCtrl* loggerGrid() const { return m_loggers; }
    CGridCtrl* chosenGrid() const { return m_chosen; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* currentText() const { return m_current; }
    platform::CProgressCtrl* progress() const { return m_progress; }

private:
    CGridCtrl* createGrid(int id, const QRect& rect);

    CGridCtrl* m_loggers = nullptr;
    CGridCtrl* m_chosen = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_current = nullptr;
    platform::CProgressCtrl* m_progress = nullptr;
};
