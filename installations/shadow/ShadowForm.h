#pragma once

#include "platform/DialogUnits.h"

#include <QList>
#include <QString>
#include <QWidget>

class CGridCtrl;
class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The form of the two shadow-file transfer views: the scope radio buttons, the available and
// the chosen list, the add and remove buttons, the function total and the run display with
// its buttons. Every control's object name is its control id.
class ShadowForm : public QWidget
{
    Q_OBJECT

public:
    // The ids where the fetch view and the write-back view differ.
    struct Ids
    {
        int subgroupName;
        int functionLine;
        int progress;
        int startStop;
        int cancel;
        int available;
        int chosen;
        bool writeBack;
    };
    static const Ids kFetch;
    static const Ids kWriteBack;

    static constexpr int kScopeFirst = 1258; // to 1261
    static constexpr int kAdd = 1262;
    static constexpr int kRemove = 1263;
    static constexpr int kTotalLabel = 1256;
    static constexpr int kTotal = 1257;
    static constexpr int kPicture = 1110;

    ShadowForm(const Ids& ids, QWidget* parent = nullptr);

    // Creates the two lists in the form (4 columns, a header row, whole rows selected).
    void CreateLists();

    const Ids& ids() const { return m_ids; }
    QRadioButton* scopeButton(int scope) const { return m_scopes.value(scope); }
    QButtonGroup* scopeGroup() const { return m_scopeGroup; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* startStopButton() const { return m_startStop; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* totalLabel() const { return m_totalLabel; }
    QLabel* total() const { return m_total; }
    QLabel* subgroupName() const { return m_subgroupName; }
    QLabel* functionLine() const { return m_functionLine; }
    QLabel* picture() const { return m_picture; }
    QProgressBar* progress() const { return m_progress; }
    CGridCtrl* available() const { return m_available; }
    CGridCtrl* chosen() const { return m_chosen; }

    // Enables the scope radio buttons 1258 to 1261 as the flags say.
    void EnableScopes(bool installation, bool subsystems, bool groups, bool subgroups);

private:
    // Dialog units of the form's font to pixels.
    QRect dialogRect(int x, int y, int width, int height) const { return m_units.rect(x, y, width, height); }
    template <class Widget> Widget* place(Widget* widget, int id, const QRect& rect);
    CGridCtrl* createList(int id, const QRect& rect);

    Ids m_ids;
    platform::DialogUnits m_units;
    QList<QRadioButton*> m_scopes;
    QButtonGroup* m_scopeGroup = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_startStop = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_totalLabel = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_subgroupName = nullptr;
    QLabel* m_functionLine = nullptr;
    QLabel* m_picture = nullptr;
    QProgressBar* m_progress = nullptr;
    CGridCtrl* m_available = nullptr;
    CGridCtrl* m_chosen = nullptr;
};
